// The HTTP client of the Linux build: libcurl's easy interface, one
// synchronous transfer per hop, redirects followed here rather than by curl
// so that every hop is checked before it is made.
#include <curl/curl.h>

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string_view>

#include "net/body_collector.h"
#include "net/curl_transfer.h"
#include "net/content_length.h"
#include "net/fetch_limits.h"
#include "net/http_client.h"
#include "net/redirect_policy.h"
#include "net/wire_address.h"
#include "text/ascii.h"

namespace tunelark {

namespace {

// Sees every header line of every response of a hop, including interim and
// proxy responses, so a status line starts the declared length afresh. The
// piece size does not count here: curl reads into a buffer of kLargestPiece
// that is fixed before the transfer starts.
std::size_t OnHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<BodyCollector*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    body->DeclareLength(std::nullopt);
  } else if (StartsWithLowerAscii(line, "content-length:")) {
    body->DeclareLength(ReadContentLength(line.substr(15)).declared);
  }
  return size * count;
}

// Returning fewer bytes than given makes curl abort the transfer, which is
// how the cap stops an oversized body. Running out of memory ends it the
// same way, since an exception must not unwind through curl's C frames.
std::size_t OnBodyBytes(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<BodyCollector*>(user);
  try {
    return body->Append(std::string_view(data, size * count));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  static_cast<HttpClientRoot*>(user)->locks.at(static_cast<std::size_t>(data)).lock();
}

void UnlockShare(CURL*, curl_lock_data data, void* user) {
  static_cast<HttpClientRoot*>(user)->locks.at(static_cast<std::size_t>(data)).unlock();
}

bool SetUpTransfer(CURL* easy, HttpClientRoot& root, curl_slist* accept, BodyCollector& body,
                   const FetchSettings& settings) {
  return SetUpRequest(easy, root, accept, settings) &&
         curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(kLargestPiece)) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeaderLine) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_HEADERDATA, &body) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBodyBytes) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body) == CURLE_OK;
}

// Why a transfer failed, in the words a user reads; empty when it did not.
std::string FailureOf(CURLcode code, const BodyCollector& body) {
  if (code != CURLE_WRITE_ERROR) return PlainFailure(code);
  // The collector refuses bytes only at its cap, or when memory ran out.
  return body.Full() ? "body over the limit" : "out of memory";
}

}  // namespace

void HttpClientRootDeleter::operator()(HttpClientRoot* root) const {
  curl_share_cleanup(root->share);
  delete root;
  curl_global_cleanup();
}

bool ProxySchemeSupported(std::string_view scheme) {
  for (std::string_view supported : {"http", "https", "socks4", "socks4a", "socks5", "socks5h"}) {
    if (scheme == supported) return true;
  }
  return false;
}

HttpClientRoot* OpenHttpClientRoot(const FetchSettings&) {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  auto root = std::make_unique<HttpClientRoot>();
  root->share = curl_share_init();
  if (root->share == nullptr ||
      curl_share_setopt(root->share, CURLSHOPT_LOCKFUNC, LockShare) != CURLSHE_OK ||
      curl_share_setopt(root->share, CURLSHOPT_UNLOCKFUNC, UnlockShare) != CURLSHE_OK ||
      curl_share_setopt(root->share, CURLSHOPT_USERDATA, root.get()) != CURLSHE_OK ||
      curl_share_setopt(root->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
    curl_share_cleanup(root->share);
    curl_global_cleanup();
    return nullptr;
  }
  return root.release();
}

HttpOutcome HttpGet(HttpClientRoot& root, const AddressParts& address, const FetchSettings& settings) {
  std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
  std::unique_ptr<curl_slist, ListCleanup> accept(curl_slist_append(nullptr, "Accept: */*"));
  BodyCollector body;
  HttpOutcome outcome;
  if (!easy || !accept || !SetUpTransfer(easy.get(), root, accept.get(), body, settings)) {
    outcome.failure = "the HTTP client could not be set up";
    return outcome;
  }

  AddressParts hop = address;
  for (int redirects = 0;; ++redirects) {
    if (curl_easy_setopt(easy.get(), CURLOPT_URL, WireAddress(hop).c_str()) != CURLE_OK ||
        !SetCredentials(easy.get(), hop, address)) {
      outcome.failure = "the HTTP client could not be set up";
      return outcome;
    }
    // A broken or aborted transfer still leaves what arrived in `body`, and
    // that is the result; the code only says why it broke.
    const CURLcode code = curl_easy_perform(easy.get());
    outcome.failure = FailureOf(code, body);
    outcome.body = body.Take();
    outcome.status = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &outcome.status);
    std::optional<AddressParts> next = RedirectTarget(easy.get());
    if (!next) return outcome;
    if (redirects == kMaxRedirects) {
      outcome.body.clear();
      outcome.failure = "too many redirects";
      return outcome;
    }
    hop = std::move(*next);
  }
}

}  // namespace tunelark
