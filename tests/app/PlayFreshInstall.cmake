# Plays for a moment on an empty data folder with the given `play` options,
# then reads the store back with a scenario that checks what was left there.
file(REMOVE_RECURSE "${DATA_DIR}")
separate_arguments(play_args UNIX_COMMAND "${PLAY_ARGS}")
execute_process(COMMAND "${PARKLINE}" play ${play_args} --headless --seconds 0.05
                        --data-dir "${DATA_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "play: exit ${rc}\n${err}\n${out}")
endif()
execute_process(COMMAND "${PARKLINE}" scenario "${CHECK}" --data-dir "${DATA_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "check: exit ${rc}\n${err}\n${out}")
endif()
