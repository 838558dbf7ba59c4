# The native messaging host on Windows. Its two manifests lie beside the
# programs and name the host by a path relative to themselves, which
# Chromium's browsers and Firefox both read so on Windows; the browsers find
# a manifest through a key under HKEY_CURRENT_USER named for the host, whose
# default value is the manifest's path. The installer writes those keys and
# its uninstaller removes them; for the zip, tunelark.exe --register-browser
# and --unregister-browser do, from the table made here.

set(TUNELARK_BROWSER_MANIFEST_CHROMIUM browser-host-chromium.json)
set(TUNELARK_BROWSER_MANIFEST_FIREFOX browser-host-firefox.json)
# Each browser's folder of host keys (with / for \), and its manifest.
set(TUNELARK_BROWSER_HOST_KEYS
    "Software/Google/Chrome/NativeMessagingHosts=${TUNELARK_BROWSER_MANIFEST_CHROMIUM}"
    "Software/Microsoft/Edge/NativeMessagingHosts=${TUNELARK_BROWSER_MANIFEST_CHROMIUM}"
    "Software/Mozilla/NativeMessagingHosts=${TUNELARK_BROWSER_MANIFEST_FIREFOX}")

# The manifests, where the build puts tunelark.exe (so that a build tree's
# program registers them too) and whence they are installed.
set(TUNELARK_BROWSER_HOST_PATH tunelark-browser-host.exe)
set(TUNELARK_BROWSER_MANIFEST_DIR ${PROJECT_BINARY_DIR}/src/win32)
configure_file(${PROJECT_SOURCE_DIR}/packaging/browser/chromium-host.json.in
               ${TUNELARK_BROWSER_MANIFEST_DIR}/${TUNELARK_BROWSER_MANIFEST_CHROMIUM} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/browser/firefox-host.json.in
               ${TUNELARK_BROWSER_MANIFEST_DIR}/${TUNELARK_BROWSER_MANIFEST_FIREFOX} @ONLY)

# The table as the program reads it (TUNELARK_BROWSER_HOST_ROWS, C++) and
# as the installer writes and removes it (two NSIS macros in a file of
# their own, which the installer's script includes: CPack passes its
# variables on unescaped, so the lines cannot travel in one).
set(TUNELARK_BROWSER_HOST_ROWS "")
set(register "")
set(unregister "")
foreach(row IN LISTS TUNELARK_BROWSER_HOST_KEYS)
  string(REPLACE "=" ";" row "${row}")
  list(GET row 0 folder)
  list(GET row 1 manifest)
  string(REPLACE "/" "\\" key "${folder}/${TUNELARK_BROWSER_HOST_NAME}")
  string(REPLACE "\\" "\\\\" cxx_key "${key}")
  string(APPEND TUNELARK_BROWSER_HOST_ROWS "    {L\"${cxx_key}\", L\"${manifest}\"},\n")
  string(APPEND register "  WriteRegStr HKCU \"${key}\" \"\" \"$INSTDIR\\${manifest}\"\n")
  string(APPEND unregister "  DeleteRegKey HKCU \"${key}\"\n")
endforeach()
set(CPACK_TUNELARK_BROWSER_KEYS_NSH ${PROJECT_BINARY_DIR}/packaging/windows/browser-keys.nsh)
file(WRITE ${CPACK_TUNELARK_BROWSER_KEYS_NSH}
     "; Where Chrome, Edge and Firefox find the browser extension's host.\n"
     "!macro TunelarkRegisterBrowser\n${register}!macroend\n"
     "!macro TunelarkUnregisterBrowser\n${unregister}!macroend\n")
