# Plays level 1 of hard mode for a moment on an empty data folder, then reads
# the store back with a scenario that checks the first-run defaults.
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(COMMAND "${PARKLINE}" play --mode 1 --level 1 --headless --seconds 0.05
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
