# cmake -P script: builds the Debian packages with scripts/package into
# WORK_DIR, then checks them without installing them:
# - exactly the five packages, with the control fields that make the split
#   work (the program and the tools on the shared library, the -dev package
#   on its exact version, multiarch where it belongs, the shlibs entry);
# - each package's files where Debian puts them, nothing outside its share;
# - the binaries stripped, without .comment and run path, hardened, the
#   library with its SONAME, and no build path anywhere;
# - the consumer of tests/install built against the unpacked -dev package
#   with CMake and with pkg-config, shared and static, and run;
# - each tool answering --help and one doing its work;
# - lintian --pedantic with neither errors nor warnings;
# - a second build from a folder at another path, in another time zone and
#   with another umask, giving the same bytes in every package.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(out ${WORK_DIR}/out)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for ${pattern} in:\n${text}")
  endif()
endfunction()

run(${SOURCE_DIR}/scripts/package --out ${out})
run(dpkg --print-architecture)
string(STRIP "${run_output}" arch)
run(dpkg-architecture -qDEB_HOST_MULTIARCH)
string(STRIP "${run_output}" triplet)
set(lib usr/lib/${triplet})

set(packages vorlane libvorlane0 libvorlane-dev vorlane-tools vorlane-doc)
set(expected_debs "")
foreach(p IN LISTS packages)
  set(a ${arch})
  if(p STREQUAL vorlane-doc)
    set(a all)
  endif()
  set(deb_${p} ${out}/${p}_${VERSION}_${a}.deb)
  list(APPEND expected_debs ${deb_${p}})
endforeach()
file(GLOB debs ${out}/*.deb)
list(SORT debs)
list(SORT expected_debs)
if(NOT debs STREQUAL expected_debs)
  message(FATAL_ERROR "expected exactly ${expected_debs}, found: ${debs}")
endif()

# Control fields, computed from the binaries where they can be.
set(v "${VERSION}")
string(REPLACE "." "\\." v "${v}")
set(fields_vorlane "Depends: [^\n]*fonts-liberation" "Depends: [^\n]*libqt6widgets6" "Depends: [^\n]*libvorlane0 \\(>= ${v}\\)")
set(fields_libvorlane0 "Section: libs" "Multi-Arch: same" "Depends: [^\n]*libstdc\\+\\+6")
set(fields_libvorlane-dev "Section: libdevel" "Multi-Arch: same" "Depends: libvorlane0 \\(= ${v}\\)")
set(fields_vorlane-tools "Depends: [^\n]*libvorlane0 \\(>= ${v}\\)")
set(fields_vorlane-doc "Architecture: all" "Section: doc")
foreach(p IN LISTS packages)
  run(dpkg-deb --field ${deb_${p}})
  set(control "${run_output}")
  expect("${control}" "Package: ${p}\n" "${p}")
  expect("${control}" "Version: ${v}\n" "${p}")
  foreach(field IN LISTS fields_${p})
    expect("${control}" "${field}" "${p}")
  endforeach()
  # The library and the tools never drag the desktop in.
  if(p MATCHES "^lib|tools" AND control MATCHES "qt6|fonts-")
    message(FATAL_ERROR "${p} depends on the desktop:\n${control}")
  endif()
endforeach()
run(dpkg-deb -e ${deb_libvorlane0} ${WORK_DIR}/libvorlane0.control)
file(READ ${WORK_DIR}/libvorlane0.control/shlibs shlibs)
expect("${shlibs}" "^libvorlane 0 libvorlane0 \\(>= ${v}\\)\n$" "shlibs")

# Files: what each package must hold, and the folders it may use at all.
set(files_vorlane usr/bin/vorlane usr/share/applications/vorlane.desktop
    usr/share/icons/hicolor/scalable/apps/vorlane.svg usr/share/man/man1/vorlane.1.gz)
set(files_libvorlane0 ${lib}/libvorlane.so.0 ${lib}/libvorlane.so.${VERSION})
set(files_libvorlane-dev usr/include/vorlane/UBigIntsV4.h usr/include/vorlane/MathsLib.h
    usr/include/vorlane/UcomboV2.h usr/include/vorlane/UcomboV2Walks.h usr/include/vorlane/Platform.h
    ${lib}/libvorlane.so ${lib}/libvorlane.a ${lib}/pkgconfig/vorlane.pc
    ${lib}/cmake/Vorlane/VorlaneConfig.cmake ${lib}/cmake/Vorlane/VorlaneConfigVersion.cmake
    ${lib}/cmake/Vorlane/VorlaneTargets.cmake)
set(files_vorlane-tools "")
foreach(tool factor digit_sum combo_rank mersenne_digits)
  list(APPEND files_vorlane-tools usr/bin/vorlane_${tool} usr/share/man/man1/vorlane_${tool}.1.gz)
endforeach()
set(files_vorlane-doc usr/share/doc/vorlane/html/index.html usr/share/doc/vorlane/examples/factor/main.cpp
    usr/share/doc-base/vorlane-doc.vorlane-reference)
set(allowed_vorlane "usr/bin/vorlane$|usr/share/(applications|icons|man/man1)/")
set(allowed_libvorlane0 "${lib}/libvorlane\\.so\\.")
set(allowed_libvorlane-dev "usr/include/vorlane/|${lib}/(libvorlane\\.(a|so)$|cmake/Vorlane/|pkgconfig/vorlane\\.pc$)")
set(allowed_vorlane-tools "usr/bin/vorlane_|usr/share/man/man1/vorlane_")
set(allowed_vorlane-doc "usr/share/doc/vorlane/(html|examples)/|usr/share/doc-base/")
set(all ${WORK_DIR}/root)
foreach(p IN LISTS packages)
  set(root ${WORK_DIR}/${p})
  run(dpkg-deb -x ${deb_${p}} ${root})
  run(dpkg-deb -x ${deb_${p}} ${all})
  foreach(file IN LISTS files_${p} ITEMS usr/share/doc/${p}/copyright usr/share/doc/${p}/changelog.gz)
    # The -dev package's link points into the library's package.
    if(NOT EXISTS ${root}/${file} AND NOT IS_SYMLINK ${root}/${file})
      message(FATAL_ERROR "${file} is not in ${p}")
    endif()
  endforeach()
  file(GLOB_RECURSE held RELATIVE ${root} LIST_DIRECTORIES false ${root}/*)
  foreach(file IN LISTS held)
    if(NOT file MATCHES "^(${allowed_${p}}|usr/share/doc/${p}/(copyright|changelog\\.gz)$)")
      message(FATAL_ERROR "${p} holds ${file}, which is not its to hold")
    endif()
  endforeach()
endforeach()
file(READ ${all}/usr/share/doc/vorlane/copyright copyright)
expect("${copyright}" "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n" "copyright")
expect("${copyright}" "\nLicense: Expat\n Permission is hereby granted" "copyright")
file(READ ${all}/${lib}/cmake/Vorlane/VorlaneConfigVersion.cmake version_file)
expect("${version_file}" "PACKAGE_VERSION \"${v}\"" "VorlaneConfigVersion.cmake")

# Every tool has its manual page, whatever tools there are.
file(GLOB tools RELATIVE ${all}/usr/bin ${all}/usr/bin/vorlane_*)
foreach(tool IN LISTS tools)
  if(NOT EXISTS ${all}/usr/share/man/man1/${tool}.1.gz)
    message(FATAL_ERROR "${tool} has no manual page")
  endif()
endforeach()

# The binaries. The library and the Qt program copy only buffers whose size
# is known at run time, so _FORTIFY_SOURCE has no call of theirs to check;
# the compile lines carry it all the same (the tools show it working).
file(GLOB binaries ${all}/usr/bin/* ${all}/${lib}/libvorlane.so.${VERSION})
foreach(binary IN LISTS binaries)
  run(readelf -S -d ${binary})
  if(run_output MATCHES "\\.comment|\\.debug_|RPATH|RUNPATH")
    message(FATAL_ERROR "${binary} keeps .comment, debug information or a run path:\n${run_output}")
  endif()
  set(skip --nocfprotection)
  if(NOT binary MATCHES "/vorlane_")
    list(APPEND skip --nofortify)
  endif()
  run(${HARDENING_CHECK} ${skip} ${binary})
endforeach()
run(readelf -d ${all}/${lib}/libvorlane.so.${VERSION})
expect("${run_output}" "SONAME[^\n]*\\[libvorlane\\.so\\.0\\]" "libvorlane's SONAME")
# Nothing records where it was built.
execute_process(COMMAND grep -rl -F ${out} ${all} OUTPUT_VARIABLE leaks)
if(leaks)
  message(FATAL_ERROR "files carry the build path ${out}:\n${leaks}")
endif()

# The consumer against the unpacked -dev package: CMake, shared and static.
foreach(static OFF ON)
  set(build ${WORK_DIR}/consumer-static-${static})
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${all}/usr -DVorlane_USE_STATIC_LIBS=${static}
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
  run(${CMAKE_COMMAND} --build ${build})
  run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${all}/${lib} ${build}/consumer)
endforeach()
# pkg-config, with the unpacked root as the system root: the include and
# library folders are the system's own there, so they must be kept.
foreach(form shared static)
  set(static_flags "")
  if(form STREQUAL static)
    set(static_flags --static)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_SYSROOT_DIR=${all}
                          PKG_CONFIG_LIBDIR=${all}/${lib}/pkgconfig
                          PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 PKG_CONFIG_ALLOW_SYSTEM_LIBS=1
                          ${PKG_CONFIG} --cflags --libs ${static_flags} vorlane
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  expect("${flags}" "-I${all}/usr/include" "vorlane.pc in the unpacked root")
  separate_arguments(flags UNIX_COMMAND "${flags}")
  if(form STREQUAL static)
    list(APPEND flags -static)
  endif()
  run(${CXX_COMPILER} -std=c++20 ${CONSUMER_DIR}/main.cpp ${flags} -o ${WORK_DIR}/consumer-pkg-config-${form})
  run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${all}/${lib} ${WORK_DIR}/consumer-pkg-config-${form})
endforeach()

# The tools on the unpacked library.
foreach(tool IN LISTS tools)
  run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${all}/${lib} ${all}/usr/bin/${tool} --help)
  expect("${run_output}" "^usage: ${tool} " "${tool} --help")
endforeach()
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${all}/${lib} ${all}/usr/bin/vorlane_factor 1000070001221)
expect("${run_output}" "^1000070001221 = 1000033 \\* 1000037\n$" "vorlane_factor")

if(NOT LINTIAN)
  message(FATAL_ERROR "lintian is not installed (scripts/install-deps.sh installs it)")
endif()
file(GLOB changes ${out}/*.changes)
execute_process(COMMAND ${LINTIAN} --pedantic -I --fail-on error,warning ${changes}
                RESULT_VARIABLE rc OUTPUT_VARIABLE lint ERROR_VARIABLE err)
message(STATUS "lintian:\n${lint}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lintian reports errors or warnings (${rc}):\n${lint}${err}")
endif()

# Reproducible: the same packages from a build elsewhere. scripts/package
# builds in a copy below its output folder, so a longer output path is
# another build path.
set(second ${WORK_DIR}/second-build/at/another/path)
run(${CMAKE_COMMAND} -E env TZ=Asia/Tokyo sh -c "umask 002 && ${SOURCE_DIR}/scripts/package --out ${second}")
foreach(deb IN LISTS debs)
  get_filename_component(name ${deb} NAME)
  execute_process(COMMAND cmp ${deb} ${second}/${name} RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
  if(differs)
    message(FATAL_ERROR "${name} differs when built at another path; compare dpkg-deb -R of both")
  endif()
endforeach()
