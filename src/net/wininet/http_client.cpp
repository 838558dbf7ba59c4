// The HTTP client of the Windows build: WinINet, synchronous, with the root
// handle held by the fetch context.
#include "net/http_client.h"

#include <string>

#include "net/fetch_limits.h"
#include "net/wininet/timeouts.h"
#include "net/wininet/wininet_root.h"

namespace tunelark {

void HttpClientRootDeleter::operator()(HttpClientRoot* root) const {
  InternetCloseHandle(root->handle);
  delete root;
}

bool ProxySchemeSupported(std::string_view scheme) { return scheme == "http"; }

HttpClientRoot* OpenHttpClientRoot(const FetchSettings& settings) {
  // Opened with the system's proxy settings from the start: the proxy option
  // set on the handle for every request says the same on Windows, but wine
  // ignores it on a handle and would go direct past any configured proxy. A
  // proxy of the settings is named as WinINet takes it, "host:port".
  DWORD access = INTERNET_OPEN_TYPE_PRECONFIG;
  std::string proxy;
  if (settings.proxy) {
    proxy = *settings.proxy;
    if (const std::size_t scheme = proxy.find("://"); scheme != std::string::npos) proxy.erase(0, scheme + 3);
    while (!proxy.empty() && proxy.back() == '/') proxy.pop_back();
    access = proxy.empty() ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PROXY;
  }
  HINTERNET handle = InternetOpenA(kUserAgent, access, proxy.empty() ? nullptr : proxy.c_str(), nullptr, 0);
  if (handle == nullptr) return nullptr;
  SetTimeouts(handle, settings);
  return new HttpClientRoot{handle};
}

}  // namespace tunelark
