# make package: a .deb on Linux; on Windows the zip of both programs and
# the installer.
set(CPACK_PACKAGE_NAME ${TUNELARK_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR ${TUNELARK_VENDOR})
set(CPACK_PACKAGE_CONTACT ${TUNELARK_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${TUNELARK_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "play-page address to song title and audio address")
set(CPACK_PACKAGE_DESCRIPTION
    "Tunelark turns the address of a song's play page on one of thirteen Chinese\n"
    "DJ-music sites into the song's title and the direct address of its audio\n"
    "file, ready for the clipboard or a download manager. It has a window\n"
    "(tunelark) and a command line (tunelark-cli) for scripts and batches.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # From one install tree, the zip (`cpack -G ZIP`) and the installer
  # (`cpack -G NSIS`, packaging/windows/NSIS.template.in), whose file name
  # packaging/windows/CPackGenerators.cmake sets.
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PACKAGE_FILE_NAME ${TUNELARK_PACKAGE_NAME}-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/CPackGenerators.cmake)
  set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
  set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-INPUTCHARSET UTF8")
  set(CPACK_TUNELARK_ICON ${TUNELARK_ICON_ICO})
  set(CPACK_TUNELARK_COPYRIGHT ${TUNELARK_COPYRIGHT})
  # Windows' version resource wants four numbers.
  set(CPACK_TUNELARK_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # What the libraries do not name: the window's Chinese text needs a CJK
  # font, Qt loads its X11/Wayland platform plugins at run time, and its own
  # dialogs' buttons read Chinese from its translations.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, qt6-qpa-plugins, qt6-translations-l10n")
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
  if(TUNELARK_DEB_CONFFILES)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${TUNELARK_DEB_CONFFILES})
  endif()
endif()

include(CPack)
