// The HTTP client of the Windows build: WinINet, synchronous, with the root
// handle held by the fetch context. Redirects are followed here rather than
// by WinINet, which has no limit of its own on some platforms (wine follows a
// redirect loop for ever): every hop is checked before it is made, and the
// body cap and the time-outs hold as in the Linux build.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/body_collector.h"
#include "net/content_length.h"
#include "net/fetch_limits.h"
#include "net/http_client.h"
#include "net/redirect_policy.h"
#include "net/wininet_content_length.h"
#include "net/wininet_request.h"
#include "net/wire_address.h"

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

ContentLength ResponseContentLength(HINTERNET request) {
  char value[kContentLengthField] = {};
  DWORD size = sizeof value;
  if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, value, &size, nullptr)) {
    return ReadContentLength(std::nullopt);
  }
  return ReadContentLength(std::string_view(value, size));
}

namespace {

struct ReadResult {
  std::string body;
  std::string failure;
};

// The body of the response, read in pieces sized by its Content-Length.
ReadResult ReadBody(HINTERNET request) {
  const ContentLength length = ResponseContentLength(request);
  BodyCollector body;
  body.DeclareLength(length.declared);
  std::string piece;
  try {
    piece.resize(length.pieceSize);
  } catch (const std::bad_alloc&) {
    return {{}, "out of memory"};
  }
  std::string failure;
  // Each read asks only for what has arrived, up to a piece: a read that
  // waits for a whole piece loses its bytes when the connection breaks on
  // the way, and the bytes that did arrive are the result then.
  for (;;) {
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
      failure = FailureOf(GetLastError());
      break;
    }
    if (available == 0) break;
    const DWORD wanted = std::min(available, static_cast<DWORD>(piece.size()));
    DWORD got = 0;
    if (!InternetReadFile(request, piece.data(), wanted, &got)) {
      failure = FailureOf(GetLastError());
      break;
    }
    if (got == 0) break;
    if (body.Append(std::string_view(piece.data(), got)) < got) {
      failure = "body over the limit";
      break;
    }
  }
  return {body.Take(), std::move(failure)};
}

struct HopResult {
  HttpOutcome outcome;
  std::optional<AddressParts> next;  // set when the response redirects
};

HopResult Failed(std::string failure) {
  HopResult result;
  result.outcome.failure = std::move(failure);
  return result;
}

constexpr std::string_view kAcceptHeader = "Accept: */*\r\n\r\n";

// One request and its response.
HopResult FetchHop(HttpClientRoot& root, const AddressParts& hop, const AddressParts& origin,
                   const FetchSettings& settings) {
  std::string failure;
  std::optional<SentRequest> sent = SendRequest(root, hop, origin, settings, kAcceptHeader, failure);
  if (!sent) return Failed(std::move(failure));

  HopResult result;
  result.outcome.status = StatusOf(sent->request.get());
  result.next = RedirectTarget(sent->request.get(), sent->canonical);
  if (!result.next) {
    ReadResult read = ReadBody(sent->request.get());
    result.outcome.body = std::move(read.body);
    result.outcome.failure = std::move(read.failure);
  }
  return result;
}

}  // namespace

HttpOutcome HttpGet(HttpClientRoot& root, const AddressParts& address, const FetchSettings& settings) {
  AddressParts hop = address;
  for (int redirects = 0;; ++redirects) {
    HopResult result = FetchHop(root, hop, address, settings);
    if (!result.next) return std::move(result.outcome);
    if (redirects == kMaxRedirects) {
      HttpOutcome tooMany;
      tooMany.status = result.outcome.status;
      tooMany.failure = "too many redirects";
      return tooMany;
    }
    hop = std::move(*result.next);
  }
}

}  // namespace tunelark
