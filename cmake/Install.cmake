# Installing like a desktop game: the binary in bin/, the game data in
# share/parkline/, a menu entry and an icon where desktops look for them.
# `cpack -G DEB` packs the same tree into a Debian package.
install(TARGETS parkline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Layouts are the authoring sources of the levels; the game reads the levels.
install(DIRECTORY data/ DESTINATION ${PARKLINE_DATA_INSTALL_DIR} PATTERN layouts EXCLUDE)
install(FILES dist/parkline.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/parkline.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME parkline)
set(CPACK_PACKAGE_VENDOR "Parkline")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D car-parking and driving game")
set(CPACK_PACKAGE_DESCRIPTION
    "Park cleanly in every marked bay, collect coins, unlock modes and race a computer-driven car.")
set(CPACK_PACKAGE_CONTACT "Parkline developers <games@parkline.example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GL drivers are loaded at run time, so the libraries' scan misses them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
