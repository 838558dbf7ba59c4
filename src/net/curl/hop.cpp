// One hop over libcurl's easy interface: a synchronous transfer with
// redirects left to the caller, so that every hop is checked before it is
// made, and no connection kept or reused.
#include "net/hop.h"

#include <curl/curl.h>

#include <memory>
#include <string>

#include "net/curl/curl_root.h"
#include "net/fetch_settings.h"
#include "net/wire_address.h"
#include "text/ascii.h"
#include "text/reasons.h"

namespace tunelark {
namespace {

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The response under way and where it goes.
struct Exchange {
  CURL* easy = nullptr;
  ResponseReceiver* receiver = nullptr;
  ResponseHead head;
  bool headGiven = false;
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
  auto* exchange = static_cast<Exchange*>(user);
  const std::string_view line(data, size * count);
  ResponseHead& head = exchange->head;
  if (line.starts_with("HTTP/")) {
    head = {};
  } else if (StartsWithLowerAscii(line, "location:")) {
    head.hasLocation = true;
  } else if (StartsWithLowerAscii(line, "content-type:")) {
    head.contentType = HeaderValue(line, 13);
  } else if (StartsWithLowerAscii(line, "content-range:")) {
    head.contentRange = HeaderValue(line, 14);
  } else if (StartsWithLowerAscii(line, "content-length:")) {
    head.contentLength = ReadContentLength(line.substr(15));
  }
  return size * count;
}

// Once per hop, when its body starts or, for an empty body, when it ends.
bool GiveHead(Exchange& exchange) {
  if (exchange.headGiven) return !exchange.stopped;
  exchange.headGiven = true;
  curl_easy_getinfo(exchange.easy, CURLINFO_RESPONSE_CODE, &exchange.head.status);
  exchange.stopped = !exchange.receiver->Head(exchange.head);
  return !exchange.stopped;
}

// Returning fewer bytes than given makes curl abort the transfer.
std::size_t OnBodyBytes(char* data, std::size_t size, std::size_t count, void* user) {
  auto* exchange = static_cast<Exchange*>(user);
  if (!GiveHead(*exchange)) return 0;
  if (!exchange->receiver->Body(std::string_view(data, size * count))) {
    exchange->stopped = true;
    return 0;
  }
  return size * count;
}

// Called by curl about once a second while it waits, and more often while
// bytes come; a nonzero answer aborts the transfer.
int OnWaiting(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* exchange = static_cast<Exchange*>(user);
  if (exchange->receiver->KeepGoing()) return 0;
  exchange->stopped = true;
  return 1;
}

bool Set(CURL* easy, CURLoption option, auto value) { return curl_easy_setopt(easy, option, value) == CURLE_OK; }

// The options of every request: the shared cookies, http and https only,
// redirects left to the caller, HTTP/1.0 on a fresh connection, the user
// agent, the time-outs and proxy of the settings, and `headers` in place of
// curl's own Accept.
bool SetUpRequest(CURL* easy, HttpClientRoot& root, curl_slist* headers, const FetchSettings& settings) {
  return Set(easy, CURLOPT_NOSIGNAL, 1L) && Set(easy, CURLOPT_SHARE, root.share) &&
         Set(easy, CURLOPT_COOKIEFILE, "") && Set(easy, CURLOPT_PROTOCOLS_STR, "http,https") &&
         Set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") && Set(easy, CURLOPT_FOLLOWLOCATION, 0L) &&
         Set(easy, CURLOPT_HTTPGET, 1L) &&
         Set(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0)) &&
         Set(easy, CURLOPT_USERAGENT, kUserAgent) && Set(easy, CURLOPT_HTTPHEADER, headers) &&
         Set(easy, CURLOPT_PATH_AS_IS, 1L) && Set(easy, CURLOPT_FORBID_REUSE, 1L) &&
         Set(easy, CURLOPT_FRESH_CONNECT, 1L) &&
         Set(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings.connectTimeout.count())) &&
         Set(easy, CURLOPT_LOW_SPEED_LIMIT, 1L) &&
         Set(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.stallTimeout.count())) &&
         // An empty proxy makes curl connect directly, past the environment.
         (!settings.proxy || Set(easy, CURLOPT_PROXY, settings.proxy->c_str()));
}

// With more than one method allowed curl sends the request bare, and
// answers a 401 challenge with a second request that carries the
// credentials; the challenge's own body is dropped, not delivered.
bool SetCredentials(CURL* easy, const std::optional<Credentials>& credentials) {
  return Set(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST)) &&
         Set(easy, CURLOPT_USERNAME, credentials ? credentials->userName.c_str() : nullptr) &&
         Set(easy, CURLOPT_PASSWORD, credentials ? credentials->password.c_str() : nullptr);
}

bool SetUpExchange(CURL* easy, Exchange& exchange, std::size_t piece) {
  return Set(easy, CURLOPT_BUFFERSIZE, static_cast<long>(piece)) && Set(easy, CURLOPT_HEADERFUNCTION, OnHeaderLine) &&
         Set(easy, CURLOPT_HEADERDATA, &exchange) && Set(easy, CURLOPT_WRITEFUNCTION, OnBodyBytes) &&
         Set(easy, CURLOPT_WRITEDATA, &exchange) && Set(easy, CURLOPT_XFERINFOFUNCTION, OnWaiting) &&
         Set(easy, CURLOPT_XFERINFODATA, &exchange) && Set(easy, CURLOPT_NOPROGRESS, 0L);
}

std::string PlainFailure(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return std::string(reasons::kHostNotFound.english);
    case CURLE_COULDNT_RESOLVE_PROXY: return std::string(reasons::kProxyHostNotFound.english);
    case CURLE_COULDNT_CONNECT: return std::string(reasons::kConnectionRefused.english);
    case CURLE_OPERATION_TIMEDOUT: return std::string(reasons::kTimedOut.english);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return std::string(reasons::kCertificateRejected.english);
    case CURLE_SSL_CONNECT_ERROR: return std::string(reasons::kSecureConnectionFailed.english);
    case CURLE_GOT_NOTHING: return std::string(reasons::kClosedWithoutAnswer.english);
    case CURLE_RECV_ERROR: return std::string(reasons::kConnectionReset.english);
    case CURLE_PARTIAL_FILE: return std::string(reasons::kTransferCutShort.english);
    case CURLE_OUT_OF_MEMORY: return std::string(reasons::kOutOfMemory.english);
    default: return curl_easy_strerror(code);
  }
}

HopEnd CannotSetUp() {
  HopEnd end;
  end.failure = std::string(reasons::kClientNotSetUp.english);
  end.lasting = true;
  return end;
}

}  // namespace

HopEnd MakeHop(HttpClientRoot& root, const HopRequest& request, ResponseReceiver& receiver) {
  receiver.HopStarts();
  std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
  // The list's "Accept: */*" replaces curl's own Accept line, so exactly one
  // goes out.
  std::unique_ptr<curl_slist, ListCleanup> headers(curl_slist_append(nullptr, "Accept: */*"));
  if (!easy || !headers) return CannotSetUp();
  if (request.rangeFrom > 0) {
    curl_slist* more =
        curl_slist_append(headers.get(), ("Range: bytes=" + std::to_string(request.rangeFrom) + "-").c_str());
    if (more == nullptr) return CannotSetUp();
  }
  const std::string referer = EscapeUnsendableBytes(request.referer);
  const std::string address = WireAddress(request.address);
  Exchange exchange;
  exchange.easy = easy.get();
  exchange.receiver = &receiver;
  if (!SetUpRequest(easy.get(), root, headers.get(), CurrentFetchSettings()) ||
      !SetUpExchange(easy.get(), exchange, request.piece) || !SetCredentials(easy.get(), request.credentials) ||
      (!referer.empty() && !Set(easy.get(), CURLOPT_REFERER, referer.c_str())) ||
      !Set(easy.get(), CURLOPT_URL, address.c_str())) {
    return CannotSetUp();
  }

  const CURLcode code = curl_easy_perform(easy.get());
  HopEnd end;
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &end.status);
  if (code == CURLE_OK && !exchange.stopped) GiveHead(exchange);
  if (exchange.stopped) {
    end.stopped = true;
    return end;
  }
  if (code != CURLE_OK) end.failure = PlainFailure(code);
  char* location = nullptr;
  if (curl_easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr) {
    end.location = location;
  }
  return end;
}

}  // namespace tunelark
