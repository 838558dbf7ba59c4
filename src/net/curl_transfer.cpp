/*
 * Sets up and reads back a libcurl easy handle for one request hop. It applies the common request
 * options, offers credentials only to the origin, takes the next hop from a redirect and gives a
 * short text for a failed transfer. Curl is told not to follow redirects, so RedirectTarget is
 * where a caller learns the next address.
 */
#include "net/curl_transfer.h"

#include "net/fetch_limits.h"
#include "net/redirect_policy.h"
#include "net/wire_address.h"

namespace tunelark {

// Options are set in order, and the chain stops at the first one refused. It then returns false,
// with the earlier options already applied.
bool SetUpRequest(CURL* easy, HttpClientRoot& root, curl_slist* headers, const FetchSettings& settings) {
  // The list's "Accept: */*" replaces curl's own Accept line, so exactly one
  // goes out.
  return curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_SHARE, root.share) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "") == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0)) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.connectTimeout.count())) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.stallTimeout.count())) == CURLE_OK &&
         // An empty proxy makes curl connect directly, past the environment.
         (!settings.proxy || curl_easy_setopt(easy, CURLOPT_PROXY, settings.proxy->c_str()) == CURLE_OK);
}

// Credentials go out only when SameOrigin holds for this hop and the origin, and the origin
// address has a user name or password. Otherwise null is passed for both.
bool SetCredentials(CURL* easy, const AddressParts& hop, const AddressParts& origin) {
  bool offer = SameOrigin(hop, origin) && (!origin.userName.empty() || !origin.password.empty());
  return curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST)) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_USERNAME, offer ? origin.userName.c_str() : nullptr) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PASSWORD, offer ? origin.password.c_str() : nullptr) == CURLE_OK;
}

// There is no next hop unless the status passes IsFollowedRedirectStatus and curl reports a
// redirect address. That address must also canonicalise and split, and have a scheme that
// IsFetchedScheme accepts.
std::optional<AddressParts> RedirectTarget(CURL* easy) {
  long status = 0;
  if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
      !IsFollowedRedirectStatus(status)) {
    return std::nullopt;
  }
  char* location = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || location == nullptr) {
    return std::nullopt;
  }
  // SplitAddress expects a canonical address, so the Location target is canonicalised first. A
  // result that does not split yields no hop.
  std::optional<AddressParts> next = SplitAddress(CanonicalizeAddress(location));
  if (!next || !IsFetchedScheme(next->scheme)) return std::nullopt;
  return next;
}

std::string PlainFailure(CURLcode code) {
  switch (code) {
    // An empty text means the transfer did not fail.
    case CURLE_OK: return {};
    case CURLE_COULDNT_RESOLVE_HOST: return "host not found";
    case CURLE_COULDNT_RESOLVE_PROXY: return "proxy host not found";
    case CURLE_COULDNT_CONNECT: return "connection refused";
    case CURLE_OPERATION_TIMEDOUT: return "timed out";
    // All of these certificate and trust failures give the same text.
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return "certificate rejected";
    case CURLE_SSL_CONNECT_ERROR: return "secure connection failed";
    case CURLE_GOT_NOTHING: return "the server closed the connection without answering";
    case CURLE_RECV_ERROR: return "connection reset";
    case CURLE_PARTIAL_FILE: return "transfer cut short";
    case CURLE_OUT_OF_MEMORY: return "out of memory";
    // Codes not listed get libcurl's own description.
    default: return curl_easy_strerror(code);
  }
}

}  // namespace tunelark
