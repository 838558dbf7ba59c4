# The native messaging host's manifests, where the browsers look for them.
# An installation under the user's home (make install PREFIX=$HOME/.local)
# gets the per-user folders of Chromium, Chrome and Firefox; any other
# (/usr/local, the .deb's /usr) the system-wide ones of Chromium and
# Firefox. Chrome's system-wide folder is under /etc/opt, where a Debian
# package puts nothing; a Chrome user copies the manifest into Chrome's
# per-user folder. Each manifest names the host by its installed path and
# lets in only the extension's ID.

set(TUNELARK_BROWSER_HOST_PATH ${CMAKE_INSTALL_FULL_BINDIR}/tunelark-browser-host)
set(browser_host_dir ${PROJECT_BINARY_DIR}/packaging/browser)
configure_file(${PROJECT_SOURCE_DIR}/packaging/browser/chromium-host.json.in
               ${browser_host_dir}/chromium/${TUNELARK_BROWSER_HOST_NAME}.json @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/browser/firefox-host.json.in
               ${browser_host_dir}/firefox/${TUNELARK_BROWSER_HOST_NAME}.json @ONLY)

set(home_dir "$ENV{HOME}")
if(home_dir)
  cmake_path(IS_PREFIX home_dir "${CMAKE_INSTALL_PREFIX}" NORMALIZE per_user)
else()
  set(per_user FALSE)
endif()
if(per_user)
  set(chromium_hosts ${home_dir}/.config/chromium/NativeMessagingHosts
                     ${home_dir}/.config/google-chrome/NativeMessagingHosts)
  set(firefox_hosts ${home_dir}/.mozilla/native-messaging-hosts)
else()
  set(chromium_hosts /etc/chromium/native-messaging-hosts)
  set(firefox_hosts /usr/lib/mozilla/native-messaging-hosts)
endif()

install(TARGETS tunelark-browser-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(folder IN LISTS chromium_hosts)
  install(FILES ${browser_host_dir}/chromium/${TUNELARK_BROWSER_HOST_NAME}.json DESTINATION ${folder})
endforeach()
install(FILES ${browser_host_dir}/firefox/${TUNELARK_BROWSER_HOST_NAME}.json DESTINATION ${firefox_hosts})

# A file under /etc is the administrator's to change: the package marks it
# as a configuration file, which an upgrade does not overwrite unasked.
if(NOT per_user)
  set(TUNELARK_DEB_CONFFILES ${PROJECT_BINARY_DIR}/packaging/deb/conffiles)
  file(WRITE ${TUNELARK_DEB_CONFFILES} "/etc/chromium/native-messaging-hosts/${TUNELARK_BROWSER_HOST_NAME}.json\n")
endif()
