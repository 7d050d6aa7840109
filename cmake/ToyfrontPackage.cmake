# `cpack -G DEB` in a build tree makes toyfront_<version>_<arch>.deb from what `cmake --install`
# puts in place (app/CMakeLists.txt). Shared-library dependencies are worked out by
# dpkg-shlibdeps; what the game opens at run time by name is listed by hand: the fonts it draws
# text with, and the GL, EGL and Mesa libraries SDL loads for an off-screen surface or a window
# (without libgl1 the installed game runs headless frames without drawing them).
set(CPACK_PACKAGE_NAME toyfront)
set(CPACK_PACKAGE_VENDOR "Toyfront developers")
set(CPACK_PACKAGE_CONTACT "Toyfront developers <toyfront@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Single-player 3D battle game of toy soldiers, tanks, planes and artillery")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Pick a side and a mission, place units within a budget of battle points, start the battle and\n"
  "watch every unit find an enemy, close in, turn its turret and fire. A campaign of three sides,\n"
  "a sandbox mode, coins, ranks, upgrades and rewards.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, fonts-droid-fallback, libgl1, libegl1, libegl-mesa0, libgl1-mesa-dri")
include(CPack)
