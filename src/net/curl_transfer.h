// What the libcurl transfers of page fetch and of a song's download share:
// the process's root with its cookie store, the options every request goes
// out with, the credentials rule and the redirect check.
#pragma once

#include <curl/curl.h>

#include <array>
#include <mutex>
#include <optional>

#include <string>

#include "net/address.h"
#include "net/fetch_settings.h"

namespace tunelark {

// The cookie store every transfer shares, behind a lock per kind of shared
// data, since downloads and fetches run on several threads.
struct HttpClientRoot {
  CURLSH* share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
};

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The options of every request: the shared cookies, http and https only,
// redirects left to the caller, HTTP/1.0 on a fresh connection, the user
// agent, the time-outs and proxy of the settings, and `headers` in place of
// curl's own Accept.
bool SetUpRequest(CURL* easy, HttpClientRoot& root, curl_slist* headers, const FetchSettings& settings);

// Credentials of the address go only to the address's own scheme, host and
// port, never to a host a redirect leads to, and only when the server asks
// for them. With more than one method allowed curl sends the request bare,
// and answers a 401 challenge with a second request that carries them; the
// challenge's own body is dropped, not delivered.
bool SetCredentials(CURL* easy, const AddressParts& hop, const AddressParts& origin);

// The address a redirect response leads to, when it is one that is followed.
std::optional<AddressParts> RedirectTarget(CURL* easy);

// Why a transfer failed, in the words a user reads; empty when it did not.
std::string PlainFailure(CURLcode code);

}  // namespace tunelark
