# Runs the include check on the fixture tree and expects it to fail with
# exactly these reports, no more and no fewer.
#   cmake -DCHECK=<CheckLayers.cmake> -DROOT=<fixture> -P ExpectViolations.cmake
set(expected
  "low/core/Base.h:3: low includes \"mid/Thing.h\" (mid), which it does not declare"
  "low/core/Base.cpp:2: low includes \"low/window/Gl.h\" (lowwindow), which it does not declare"
  "mid/Thing.h:6: mid includes \"side/Other.h\" (side), which it does not declare"
  "top/App.cpp:1: top includes \"app/Main.h\" (no layer), which it does not declare")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward and sideways includes:\n${all}")
endif()
string(REGEX MATCHALL "[^\n]+:[0-9]+: [^\n]+" reported "${all}")
list(SORT reported)
list(SORT expected)
if(NOT reported STREQUAL expected)
  string(REPLACE ";" "\n  " r "${reported}")
  string(REPLACE ";" "\n  " e "${expected}")
  message(FATAL_ERROR "reports differ\nexpected:\n  ${e}\ngot:\n  ${r}")
endif()
message("the check refused the fixture as expected")
