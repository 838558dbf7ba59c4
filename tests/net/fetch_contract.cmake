# The cases every HTTP client behind page fetch must meet, against loopback
# servers: compiled into net_tests (libcurl) and into wininet_fetch_tests
# (WinINet, run under wine), so the two clients are held to one table.
set(TUNELARK_FETCH_CONTRACT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/fetch_credentials_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fetch_failure_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fetch_page_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fetch_redirect_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fetch_request_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fetch_response_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fetch_unusable_test.cpp
)
