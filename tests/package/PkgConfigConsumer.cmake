# cmake -P script: the consumer built with nothing but
# `pkg-config --cflags --libs vorlane`, twice:
# - static: against an install of BUILD_DIR (static libraries), with
#   --static so that the private link needs come too;
# - shared (outside the sanitizer build): against an install of a second,
#   library-only build of SOURCE_DIR with BUILD_SHARED_LIBS=ON, run with the
#   prefix's library folder on the loader's path and checked to load the
#   units' shared objects.
set(static_prefix ${WORK_DIR}/static-prefix)
set(shared_prefix ${WORK_DIR}/shared-prefix)
file(REMOVE_RECURSE ${static_prefix} ${shared_prefix} ${WORK_DIR}/bin)
file(MAKE_DIRECTORY ${WORK_DIR}/bin)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

# Compiles the consumer with the flags pkg-config gives for PREFIX.
function(build_consumer prefix output)
  file(GLOB_RECURSE pc_files ${prefix}/*/vorlane.pc)
  if(NOT pc_files)
    message(FATAL_ERROR "vorlane.pc was not installed under ${prefix}")
  endif()
  list(GET pc_files 0 pc_file)
  get_filename_component(pc_dir ${pc_file} DIRECTORY)
  # Only the temporary prefix: nothing from the system's own search path.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir} PKG_CONFIG_LIBDIR=${pc_dir}
                          ${PKG_CONFIG} --cflags --libs ${ARGN} vorlane
                  RESULT_VARIABLE rc OUTPUT_VARIABLE flags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config failed: ${err}")
  endif()
  if(NOT flags MATCHES "-I${prefix}/" OR NOT flags MATCHES "-lvorlane_bigint")
    message(FATAL_ERROR "pkg-config gave unexpected flags: ${flags}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(extra UNIX_COMMAND "${CXX_FLAGS}")
  run(${CXX_COMPILER} -std=c++20 ${extra} ${CONSUMER} ${flags} -o ${output})
endfunction()

# Static.
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${static_prefix})
build_consumer(${static_prefix} ${WORK_DIR}/bin/consumer-static --static)
run(${WORK_DIR}/bin/consumer-static)

# Shared: only the library units, without optimisation (the link is what is
# tested here, and an optimised build of them costs several times more), and
# only once: the sanitizer build would repeat the same link.
if(SANITIZE)
  return()
endif()
set(shared_build ${WORK_DIR}/shared-build)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${shared_build} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=None
    -DBUILD_SHARED_LIBS=ON
    -DVORLANE_BUILD_APP=OFF -DVORLANE_BUILD_TESTS=OFF -DVORLANE_BUILD_EXAMPLES=OFF -DVORLANE_BUILD_BENCH=OFF)
run(${CMAKE_COMMAND} --build ${shared_build} --parallel 4)
run(${CMAKE_COMMAND} --install ${shared_build} --prefix ${shared_prefix})
build_consumer(${shared_prefix} ${WORK_DIR}/bin/consumer-shared)
file(GLOB_RECURSE shared_objects ${shared_prefix}/*/libvorlane_bigint.so)
list(GET shared_objects 0 bigint_so)
get_filename_component(shared_libdir ${bigint_so} DIRECTORY)
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${shared_libdir} ldd ${WORK_DIR}/bin/consumer-shared)
foreach(unit platform bigint primes combos)
  if(NOT run_output MATCHES "libvorlane_${unit}\\.so => ${shared_libdir}/")
    message(FATAL_ERROR "the shared consumer does not load libvorlane_${unit}.so from ${shared_libdir}:\n${run_output}")
  endif()
endforeach()
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${shared_libdir} ${WORK_DIR}/bin/consumer-shared)
