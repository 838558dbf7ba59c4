// The HTTP client of the process, as page fetch and the download see it:
// a root opened once, and single hops made through it (hop.h). The libcurl
// build defines these in curl/, the Windows build in wininet/.
#pragma once

#include <string_view>

#include "net/fetch_settings.h"

namespace tunelark {

// What the client keeps for the whole process: the cookie store and, with
// libcurl, the name lookups and TLS sessions every hop shares.
struct HttpClientRoot;

// Sets the client up with the settings in force; nullptr when that fails.
HttpClientRoot* OpenHttpClientRoot(const FetchSettings& settings);

struct HttpClientRootDeleter {
  void operator()(HttpClientRoot* root) const;
};

// Whether this client can use a proxy whose address has this scheme (lower
// case, without "://"): libcurl speaks http, https and socks, WinINet http
// only.
bool ProxySchemeSupported(std::string_view scheme);

}  // namespace tunelark
