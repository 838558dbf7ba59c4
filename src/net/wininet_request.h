// What the WinINet requests of page fetch and of a song's download share:
// the process's root handle, one request sent with the credentials rule and
// the proxy of the settings, the redirect check, and the failure reasons.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/address.h"
#include "net/fetch_settings.h"

namespace tunelark {

struct HttpClientRoot {
  HINTERNET handle = nullptr;
};

struct HandleCloser {
  void operator()(void* handle) const { InternetCloseHandle(static_cast<HINTERNET>(handle)); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// A request sent, its response's head arrived; the connection is declared
// before the request so that the request is closed first.
struct SentRequest {
  Handle connection;
  Handle request;
  std::string canonical;  // the address as it went out, for redirects
};

// One GET of `hop` with `headers` ("Name: value\r\n" lines and the closing
// "\r\n"). The credentials of `origin` go only to its own scheme, host and
// port, never to where a redirect leads; WinINet holds them back until the
// server asks with a 401 challenge. Nothing, with the reason in `failure`,
// when no response came.
std::optional<SentRequest> SendRequest(HttpClientRoot& root, const AddressParts& hop, const AddressParts& origin,
                                       const FetchSettings& settings, std::string_view headers,
                                       std::string& failure);

// The time-outs of the settings on a handle. WinINet has no stall rule of
// its own: a send or receive that waits this long for a byte ends the
// transfer. Set on the root for every connection, and on each connection
// and request again, since the root outlives a change of the settings.
void SetTimeouts(HINTERNET handle, const FetchSettings& settings);

// Where a redirect response leads: the Location resolved against the
// address that answered, or nothing when it is not a followed redirect or
// leads to an address that is not fetched.
std::optional<AddressParts> RedirectTarget(HINTERNET request, const std::string& answered);

// The response's status; 0 when it cannot be read.
long StatusOf(HINTERNET request);

// Why a WinINet call failed, in the words a user reads.
std::string FailureOf(DWORD error);

}  // namespace tunelark
