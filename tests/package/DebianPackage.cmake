# cmake -P script: packs BUILD_DIR with CPack, unpacks the .deb into a
# temporary root with dpkg-deb -x, checks that every file lands where Debian
# puts it, builds the consumer against that root with CMake and with
# pkg-config, and runs lintian (errors fail; warnings are printed).
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(root ${WORK_DIR}/root)
# The package installs into /usr, so the library folder is usr/<LIBDIR>.
set(libdir usr/${LIBDIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

run(cpack --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/out)
file(GLOB debs ${WORK_DIR}/out/*.deb)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb ${WORK_DIR}/out/vorlane_${VERSION}_${arch}.deb)
if(NOT debs STREQUAL deb)
  message(FATAL_ERROR "expected exactly ${deb}, found: ${debs}")
endif()

# Control data: dependencies computed from the binaries, not written by hand.
run(dpkg-deb --field ${deb} Package Version Architecture Depends)
foreach(field "Package: vorlane" "Version: ${VERSION}" "Architecture: ${arch}"
              "Depends: [^\n]*libc6 \\(>= [^\n]*libqt6widgets6")
  if(NOT run_output MATCHES "${field}")
    message(FATAL_ERROR "control field ${field} missing:\n${run_output}")
  endif()
endforeach()

run(dpkg-deb -x ${deb} ${root})
set(expected
  usr/bin/vorlane
  usr/include/vorlane/UBigIntsV4.h usr/include/vorlane/MathsLib.h
  usr/include/vorlane/UcomboV2.h usr/include/vorlane/Platform.h
  ${libdir}/libvorlane_bigint.a ${libdir}/libvorlane_primes.a
  ${libdir}/libvorlane_combos.a ${libdir}/libvorlane_platform.a
  ${libdir}/cmake/Vorlane/VorlaneConfig.cmake ${libdir}/cmake/Vorlane/VorlaneConfigVersion.cmake
  ${libdir}/cmake/Vorlane/VorlaneTargets.cmake
  ${libdir}/pkgconfig/vorlane.pc
  usr/share/applications/vorlane.desktop
  usr/share/icons/hicolor/scalable/apps/vorlane.svg
  usr/share/doc/vorlane/copyright usr/share/doc/vorlane/changelog.gz usr/share/doc/vorlane/README.md
  usr/share/man/man1/vorlane.1.gz)
foreach(file IN LISTS expected)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "${file} is not in the package")
  endif()
endforeach()
file(GLOB_RECURSE everything RELATIVE ${root} ${root}/*)
foreach(file IN LISTS everything)
  if(NOT file MATCHES "^usr/(bin|include|lib|share)/")
    message(FATAL_ERROR "${file} lies outside the folders Debian packages use")
  endif()
endforeach()
file(READ ${root}/usr/share/doc/vorlane/copyright copyright)
if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
   OR NOT copyright MATCHES "\nLicense: Expat\n Permission is hereby granted")
  message(FATAL_ERROR "copyright is not in Debian's format:\n${copyright}")
endif()
file(READ ${root}/${libdir}/cmake/Vorlane/VorlaneConfigVersion.cmake version_file)
if(NOT version_file MATCHES "PACKAGE_VERSION \"${VERSION}\"")
  message(FATAL_ERROR "VorlaneConfigVersion.cmake does not carry ${VERSION}")
endif()

# The consumer against the unpacked root, both ways.
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${root}/usr
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${WORK_DIR}/consumer/consumer)
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${root}/${libdir}/pkgconfig
                        ${PKG_CONFIG} --cflags --libs --static vorlane
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT flags MATCHES "-I${root}/usr/")
  message(FATAL_ERROR "vorlane.pc does not point into the unpacked root: ${flags}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX_COMPILER} -std=c++20 ${CONSUMER_DIR}/main.cpp ${flags} -o ${WORK_DIR}/consumer-pkg-config)
run(${WORK_DIR}/consumer-pkg-config)

if(NOT LINTIAN)
  message(FATAL_ERROR "lintian is not installed (scripts/install-deps.sh installs it)")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error ${deb} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian:\n${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lintian reports errors (${rc}):\n${out}${err}")
endif()
