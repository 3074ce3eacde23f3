# Installs the built game into a fresh prefix, checks the installed tree
# (binary, data, menu entry, icon), then starts the installed game headless
# from elsewhere (a scenario) and checks that it read the installed data.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc})\n${out}\n${err}")
endif()
file(REAL_PATH "${PREFIX}" prefix)
foreach(f bin/parkline share/parkline/modes.json share/parkline/levels/m0_l01.json
          share/parkline/fonts/DejaVuSans-Bold.ttf share/applications/parkline.desktop
          share/icons/hicolor/256x256/apps/parkline.png)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(EXISTS "${prefix}/share/parkline/layouts")
  message(FATAL_ERROR "authoring layouts were installed")
endif()
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${prefix}/share/applications/parkline.desktop"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the menu entry does not validate\n${out}\n${err}")
  endif()
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=PARKLINE_ASSETS
                        "${prefix}/bin/parkline" scenario "${SCENARIO}"
                WORKING_DIRECTORY "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game's scenario exited ${rc}\n${err}\n${out}")
endif()
string(FIND "${out}" "Game data in ${prefix}/share/parkline" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not read its installed data\n${out}")
endif()
