# cmake -P script: runs PROGRAM with ARGS (a ;-list, given as |-separated
# text) and optional standard input INPUT, and checks its exit code against
# EXIT, its standard output against EXPECT (the whole text, when given) and
# its standard error against ERROR_MATCH (a regular expression). With FILE
# and FILE_EXPECT, the file's content must equal FILE_EXPECT too.
string(REPLACE "|" ";" args "${ARGS}")
set(input_option "")
if(DEFINED INPUT)
  file(WRITE ${WORK_DIR}/input.txt "${INPUT}")
  set(input_option INPUT_FILE ${WORK_DIR}/input.txt)
endif()
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${PROGRAM} ${args} ${input_option}
                WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()
if(NOT rc STREQUAL EXIT)
  message(FATAL_ERROR "exit code ${rc}, expected ${EXIT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED EXPECT AND NOT out STREQUAL EXPECT)
  message(FATAL_ERROR "stdout differs.\nexpected:\n${EXPECT}\ngot:\n${out}")
endif()
if(DEFINED OUTPUT_MATCH AND NOT out MATCHES "${OUTPUT_MATCH}")
  message(FATAL_ERROR "stdout does not match ${OUTPUT_MATCH}:\n${out}")
endif()
if(DEFINED ERROR_MATCH AND NOT err MATCHES "${ERROR_MATCH}")
  message(FATAL_ERROR "stderr does not match ${ERROR_MATCH}:\n${err}")
endif()
if(DEFINED FILE)
  file(READ ${WORK_DIR}/${FILE} content)
  if(NOT content STREQUAL FILE_EXPECT)
    message(FATAL_ERROR "${FILE} holds:\n${content}\nexpected:\n${FILE_EXPECT}")
  endif()
endif()
