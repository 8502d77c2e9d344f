# Runs the example under mpirun with 4 processes and compares its count with
# the dynamic-programming count of one process without MPI.
set(r 10)
set(n 24)
set(flags -np 4 --oversubscribe --bind-to none)
# mpirun refuses to start as root unless told; CI runs as root.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  list(APPEND flags --allow-run-as-root)
endif()

execute_process(COMMAND ${MPIEXEC} ${flags} ${PROGRAM} ${r} ${n} 2
                RESULT_VARIABLE walk_rc OUTPUT_VARIABLE walk_out ERROR_VARIABLE walk_err)
execute_process(COMMAND ${PROGRAM} --dp ${r} ${n}
                RESULT_VARIABLE dp_rc OUTPUT_VARIABLE dp_out ERROR_VARIABLE dp_err)
message(STATUS "mpirun:\n${walk_out}${walk_err}")
message(STATUS "one process:\n${dp_out}${dp_err}")
if(NOT walk_rc EQUAL 0 OR NOT dp_rc EQUAL 0)
  message(FATAL_ERROR "exit codes: mpirun ${walk_rc}, single process ${dp_rc}")
endif()
string(REGEX MATCH "prime sums: ([0-9]+)" _ "${walk_out}")
set(walked "${CMAKE_MATCH_1}")
string(REGEX MATCH "prime sums: ([0-9]+)" _ "${dp_out}")
set(single "${CMAKE_MATCH_1}")
string(REGEX MATCH ": ([0-9]+) walked by 4 processes" _ "${walk_out}")
set(visited "${CMAKE_MATCH_1}")
# C(24, 10) subsets in all.
if(walked STREQUAL "" OR NOT walked STREQUAL single OR NOT visited STREQUAL "1961256")
  message(FATAL_ERROR "walk ${walked} (${visited} visited), single process ${single}")
endif()
