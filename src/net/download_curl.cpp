// A song's download over libcurl: the same request as page fetch, with the
// play page as Referer and a Range to resume, and the final response's body
// handed on piece by piece instead of collected.
#include <curl/curl.h>

#include <memory>
#include <string>

#include "net/content_length.h"
#include "net/curl_transfer.h"
#include "net/download_limits.h"
#include "net/http_download.h"
#include "net/redirect_policy.h"
#include "net/wire_address.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

// The response of the hop under way, and where its body goes.
struct Hop {
  CURL* easy = nullptr;
  DownloadReceiver* receiver = nullptr;
  DownloadHead head;
  bool hasLocation = false;
  bool decided = false;     // the head went to the receiver, or the hop redirects
  bool redirects = false;
  bool stopped = false;
};

std::string HeaderValue(std::string_view line, std::size_t nameLength) {
  std::string_view value = line.substr(nameLength);
  while (!value.empty() && IsAsciiSpace(value.front())) value.remove_prefix(1);
  while (!value.empty() && IsAsciiSpace(value.back())) value.remove_suffix(1);
  return std::string(value);
}

// Every response of the hop passes here, interim, challenge and proxy ones
// included, so a status line starts the head afresh.
std::size_t OnHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
  auto* hop = static_cast<Hop*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    hop->head = {};
    hop->hasLocation = false;
  } else if (StartsWithLowerAscii(line, "location:")) {
    hop->hasLocation = true;
  } else if (StartsWithLowerAscii(line, "content-type:")) {
    hop->head.contentType = HeaderValue(line, 13);
  } else if (StartsWithLowerAscii(line, "content-range:")) {
    hop->head.contentRange = HeaderValue(line, 14);
  } else if (StartsWithLowerAscii(line, "content-length:")) {
    hop->head.contentLength = ReadContentLength(line.substr(15)).declared;
  }
  return size * count;
}

bool GiveHead(Hop& hop) {
  hop.decided = true;
  hop.redirects = false;
  hop.stopped = !hop.receiver->Head(hop.head);
  return !hop.stopped;
}

// Once per hop, when its body starts or, for an empty body, when it ends:
// the body of a redirect is passed over (where it leads is known only once
// the transfer is done), any other response goes to the receiver.
bool Decide(Hop& hop) {
  if (hop.decided) return !hop.stopped;
  curl_easy_getinfo(hop.easy, CURLINFO_RESPONSE_CODE, &hop.head.status);
  if (IsFollowedRedirectStatus(hop.head.status) && hop.hasLocation) {
    hop.decided = hop.redirects = true;
    return true;
  }
  return GiveHead(hop);
}

// Returning fewer bytes than given makes curl abort the transfer.
std::size_t OnBodyBytes(char* data, std::size_t size, std::size_t count, void* user) {
  auto* hop = static_cast<Hop*>(user);
  if (!Decide(*hop)) return 0;
  if (hop->redirects) return size * count;
  if (!hop->receiver->Body(std::string_view(data, size * count))) {
    hop->stopped = true;
    return 0;
  }
  return size * count;
}

// Called by curl about once a second while it waits, and more often while
// bytes come; a nonzero answer aborts the transfer.
int OnWaiting(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* hop = static_cast<Hop*>(user);
  if (hop->receiver->KeepGoing()) return 0;
  hop->stopped = true;
  return 1;
}

}  // namespace

TransferEnd HttpDownload(HttpClientRoot& root, const AddressParts& address, const DownloadRequest& request,
                         DownloadReceiver& receiver) {
  std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
  curl_slist* headers = curl_slist_append(nullptr, "Accept: */*");
  std::unique_ptr<curl_slist, ListCleanup> list(headers);
  if (headers != nullptr && request.rangeFrom > 0) {
    headers = curl_slist_append(headers, ("Range: bytes=" + std::to_string(request.rangeFrom) + "-").c_str());
  }
  const std::string referer = EscapeUnsendableBytes(request.referer);
  Hop hop;
  hop.easy = easy.get();
  hop.receiver = &receiver;
  if (!easy || headers == nullptr || !SetUpRequest(easy.get(), root, list.get(), CurrentFetchSettings()) ||
      curl_easy_setopt(easy.get(), CURLOPT_REFERER, referer.c_str()) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_BUFFERSIZE, static_cast<long>(kDownloadPiece)) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_HEADERFUNCTION, OnHeaderLine) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_HEADERDATA, &hop) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, OnBodyBytes) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &hop) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_XFERINFOFUNCTION, OnWaiting) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_XFERINFODATA, &hop) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_NOPROGRESS, 0L) != CURLE_OK) {
    return {false, "the HTTP client could not be set up", true};
  }

  AddressParts current = address;
  for (int redirects = 0;; ++redirects) {
    if (curl_easy_setopt(easy.get(), CURLOPT_URL, WireAddress(current).c_str()) != CURLE_OK ||
        !SetCredentials(easy.get(), current, address)) {
      return {false, "the HTTP client could not be set up", true};
    }
    hop.head = {};
    hop.hasLocation = hop.decided = hop.redirects = hop.stopped = false;
    const CURLcode code = curl_easy_perform(easy.get());
    if (hop.stopped) return {true, std::nullopt};
    if (code != CURLE_OK) return {false, PlainFailure(code)};
    if (!Decide(hop)) return {true, std::nullopt};
    if (!hop.redirects) return {};
    std::optional<AddressParts> next = RedirectTarget(easy.get());
    // A redirect to where no fetch goes is the final answer.
    if (!next) return GiveHead(hop) ? TransferEnd{} : TransferEnd{true, std::nullopt};
    if (redirects == kMaxRedirects) return {false, "too many redirects", true};
    current = std::move(*next);
  }
}

}  // namespace tunelark
