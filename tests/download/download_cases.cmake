# The download cases every HTTP client must meet, against loopback servers:
# compiled into download_tests (libcurl) and into wininet_download_tests
# (WinINet, run under wine).
set(TUNELARK_DOWNLOAD_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/download_naming_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/download_test.cpp
)
