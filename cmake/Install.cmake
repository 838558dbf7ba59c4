# Where an installation puts each piece. On Linux the usual places under the
# prefix, so that menus, man and the shells' completion find them; on
# Windows a flat folder with both programs, the audio module
# (tunelark-audio.dll, which they load from their own folder) and the browser
# host with its manifests beside the README and the license, and the audio
# libraries' licences in licenses/.

# Builds made for the sanitizers and the fuzzers are never installed.
if(TUNELARK_SANITIZE OR TUNELARK_BUILD_FUZZ)
  return()
endif()

if(WIN32)
  install(TARGETS tunelark-cli tunelark-browser-host RUNTIME DESTINATION .)
  install(TARGETS tunelark-audio LIBRARY DESTINATION .)
  if(TARGET tunelark)
    install(TARGETS tunelark RUNTIME DESTINATION .)
  endif()
  install(FILES ${TUNELARK_BROWSER_MANIFEST_DIR}/${TUNELARK_BROWSER_MANIFEST_CHROMIUM}
                ${TUNELARK_BROWSER_MANIFEST_DIR}/${TUNELARK_BROWSER_MANIFEST_FIREFOX} DESTINATION .)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
                 ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt
                 COPYONLY)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
  # The audio libraries' licences (FFmpeg and LAME under the LGPL, libopus,
  # libebur128, TagLib), each library's in a folder of its own.
  install(DIRECTORY ${TUNELARK_WINDOWS_LICENSES_DIR}/ DESTINATION licenses)
  return()
endif()

include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Documents.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Completions.cmake)

install(TARGETS tunelark-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tunelark-audio)
  install(TARGETS tunelark-audio LIBRARY DESTINATION ${TUNELARK_MODULE_DIR})
endif()
if(TARGET tunelark)
  install(TARGETS tunelark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  set(desktop ${PROJECT_BINARY_DIR}/packaging/${TUNELARK_APP_ID}.desktop)
  set(metainfo ${PROJECT_BINARY_DIR}/packaging/${TUNELARK_APP_ID}.metainfo.xml)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/tunelark.desktop.in ${desktop} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/tunelark.metainfo.xml.in ${metainfo} @ONLY)
  install(FILES ${desktop} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

  set(icon_themes ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  foreach(size IN LISTS TUNELARK_ICON_SIZES)
    install(FILES ${TUNELARK_ICON_DIR}/${size}/${TUNELARK_APP_ID}.png
            DESTINATION ${icon_themes}/${size}x${size}/apps)
  endforeach()
  install(FILES ${TUNELARK_ICON_SVG} DESTINATION ${icon_themes}/scalable/apps
          RENAME ${TUNELARK_APP_ID}.svg)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/BrowserHost.cmake)

install(FILES ${TUNELARK_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TUNELARK_BASH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME tunelark-cli)
install(FILES ${TUNELARK_ZSH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${TUNELARK_FISH_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

# Named for the package, as Debian wants, not for the project.
install(FILES ${TUNELARK_COPYRIGHT_FILE} ${TUNELARK_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${TUNELARK_PACKAGE_NAME})
