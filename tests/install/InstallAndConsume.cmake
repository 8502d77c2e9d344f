# cmake -P script: install BUILD_DIR into WORK_DIR/prefix, then configure,
# build and run the consumer project against that prefix only, once with
# the shared library and once with the static archive
# (Vorlane_USE_STATIC_LIBS), checking which of the two each program loads.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(header UBigIntsV4.h MathsLib.h UcomboV2.h UcomboV2Walks.h Platform.h)
  if(NOT EXISTS ${prefix}/include/vorlane/${header})
    message(FATAL_ERROR "public header ${header} was not installed")
  endif()
endforeach()
file(GLOB_RECURSE shared_objects ${prefix}/*/libvorlane.so.0)
if(NOT shared_objects)
  message(FATAL_ERROR "libvorlane.so.0 was not installed")
endif()

foreach(form shared static)
  set(build ${WORK_DIR}/build-${form})
  set(static OFF)
  if(form STREQUAL static)
    set(static ON)
  endif()
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${CXX_FLAGS}" -DVorlane_USE_STATIC_LIBS=${static}
      -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
  run(${CMAKE_COMMAND} --build ${build})
  run(${build}/consumer)
  # The shared form finds the prefix's library through the run path CMake
  # gives programs in a build tree; the static one needs no library at all.
  run(readelf -d ${build}/consumer)
  if(form STREQUAL shared AND NOT run_output MATCHES "NEEDED[^\n]*libvorlane\\.so\\.0")
    message(FATAL_ERROR "the shared consumer does not load libvorlane.so.0:\n${run_output}")
  elseif(form STREQUAL static AND run_output MATCHES "libvorlane")
    message(FATAL_ERROR "the static consumer still loads libvorlane:\n${run_output}")
  endif()
endforeach()
