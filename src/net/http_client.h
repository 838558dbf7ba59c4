// What page fetch needs from an HTTP client. The libcurl build implements it
// in fetch_curl.cpp; another client replaces that one file.
#pragma once

#include <string>

#include "net/address.h"
#include "net/fetch_context.h"
#include "net/fetch_settings.h"

namespace tunelark {

// What one GET came to.
struct HttpOutcome {
  // The body of the final response, what arrived of it when the transfer
  // broke, or empty.
  std::string body;
  long status = 0;  // of the final response; 0 when none arrived
  // Why the transfer failed, in plain words; empty when it ended normally.
  std::string failure;

  // Nothing at all came back: no response, not even an error status. Only
  // such a fetch is tried again.
  bool ReceivedNothing() const { return status == 0 && body.empty(); }
};

// Sets the client up for the process with the settings in force; nullptr
// when that fails.
HttpClientRoot* OpenHttpClientRoot(const FetchSettings& settings);

// One GET of an http or https address, redirects included.
HttpOutcome HttpGet(HttpClientRoot& root, const AddressParts& address, const FetchSettings& settings);

}  // namespace tunelark
