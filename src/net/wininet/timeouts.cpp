/*
 * Puts the settings' time-outs on a WinINet handle in milliseconds: the connect time-out for
 * connecting, and the stall time-out for both sending and receiving.
 */
#include "net/wininet/timeouts.h"

#include <chrono>
#include <utility>

namespace tunelark {
namespace {

// Seconds become WinINet's DWORD milliseconds, so 20 s gives 20000.
DWORD Milliseconds(std::chrono::seconds duration) {
  return static_cast<DWORD>(std::chrono::milliseconds(duration).count());
}

}  // namespace

void SetTimeouts(HINTERNET handle, const FetchSettings& settings) {
  const std::pair<DWORD, DWORD> timeouts[] = {
      {INTERNET_OPTION_CONNECT_TIMEOUT, Milliseconds(settings.connectTimeout)},
      {INTERNET_OPTION_SEND_TIMEOUT, Milliseconds(settings.stallTimeout)},
      {INTERNET_OPTION_RECEIVE_TIMEOUT, Milliseconds(settings.stallTimeout)},
  };
  for (auto [option, milliseconds] : timeouts) {
    InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
  }
}

}  // namespace tunelark
