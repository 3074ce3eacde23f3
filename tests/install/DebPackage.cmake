# Builds the Debian package into a fresh folder and checks what it holds:
# the binary, data, menu entry and icon under /usr, in section "games".
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed (${rc})\n${out}\n${err}")
endif()
file(GLOB debs "${OUT}/*.deb")
list(LENGTH debs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${debs}")
endif()
execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE contents RESULT_VARIABLE rc)
foreach(f ./usr/bin/parkline ./usr/share/parkline/modes.json
          ./usr/share/applications/parkline.desktop
          ./usr/share/icons/hicolor/256x256/apps/parkline.png)
  string(FIND "${contents}" " ${f}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${f}\n${contents}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb -f ${debs} Section OUTPUT_VARIABLE section
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT section STREQUAL "games")
  message(FATAL_ERROR "section \"${section}\", expected \"games\"")
endif()
