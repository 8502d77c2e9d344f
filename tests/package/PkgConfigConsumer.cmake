# cmake -P script: the consumer built with nothing but the flags
# `pkg-config --cflags --libs vorlane` gives for an install of BUILD_DIR into
# a temporary prefix, twice:
# - shared: run with the prefix's library folder on the loader's path and
#   checked to load libvorlane.so.0 from there;
# - static (outside the sanitizer builds, whose run times do not link
#   statically): -static with --static, so that the private link needs come
#   too, and checked to load no library at all.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${prefix} ${WORK_DIR}/bin)
file(MAKE_DIRECTORY ${WORK_DIR}/bin)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
file(GLOB_RECURSE pc_files ${prefix}/*/vorlane.pc)
if(NOT pc_files)
  message(FATAL_ERROR "vorlane.pc was not installed under ${prefix}")
endif()
list(GET pc_files 0 pc_file)
get_filename_component(pc_dir ${pc_file} DIRECTORY)
get_filename_component(libdir ${pc_dir} DIRECTORY)

# Compiles the consumer with the flags pkg-config gives (ARGN: --static).
function(build_consumer output)
  # Only the temporary prefix: nothing from the system's own search path.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} PKG_CONFIG_LIBDIR=${pc_dir}
                          ${PKG_CONFIG} --cflags --libs ${ARGN} vorlane
                  RESULT_VARIABLE rc OUTPUT_VARIABLE flags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config failed: ${err}")
  endif()
  if(NOT flags MATCHES "-I${prefix}/include" OR NOT flags MATCHES "-L${libdir} -lvorlane")
    message(FATAL_ERROR "pkg-config gave unexpected flags: ${flags}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS}")
  if(ARGN)
    list(APPEND extra -static)
  endif()
  run(${CXX_COMPILER} -std=c++20 ${extra} ${CONSUMER} ${flags} -o ${output})
endfunction()

build_consumer(${WORK_DIR}/bin/consumer-shared)
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ldd ${WORK_DIR}/bin/consumer-shared)
if(NOT run_output MATCHES "libvorlane\\.so\\.0 => ${libdir}/")
  message(FATAL_ERROR "the shared consumer does not load libvorlane.so.0 from ${libdir}:\n${run_output}")
endif()
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${WORK_DIR}/bin/consumer-shared)

if(SANITIZE)
  return()
endif()
build_consumer(${WORK_DIR}/bin/consumer-static --static)
run(readelf -d ${WORK_DIR}/bin/consumer-static)
if(run_output MATCHES "NEEDED")
  message(FATAL_ERROR "the static consumer loads libraries:\n${run_output}")
endif()
run(${WORK_DIR}/bin/consumer-static)
