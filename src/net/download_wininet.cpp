// A song's download over WinINet: the same request as page fetch, with the
// play page as Referer and a Range to resume, and the final response's body
// handed on piece by piece instead of collected.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/download_limits.h"
#include "net/http_download.h"
#include "net/wininet_content_length.h"
#include "net/wininet_request.h"
#include "net/wire_address.h"

namespace tunelark {
namespace {

std::optional<std::string> HeaderText(HINTERNET request, DWORD query) {
  std::vector<char> value(256);
  DWORD size = static_cast<DWORD>(value.size());
  if (!HttpQueryInfoA(request, query, value.data(), &size, nullptr)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    value.assign(size + 1, '\0');
    if (!HttpQueryInfoA(request, query, value.data(), &size, nullptr)) return std::nullopt;
  }
  return std::string(value.data(), size);
}

std::string RequestHeaders(const DownloadRequest& request) {
  std::string headers = "Accept: */*\r\nReferer: " + EscapeUnsendableBytes(request.referer) + "\r\n";
  if (request.rangeFrom > 0) headers += "Range: bytes=" + std::to_string(request.rangeFrom) + "-\r\n";
  return headers + "\r\n";
}

// Each read asks only for what has arrived, up to a piece, so that the
// bytes before a break are handed on.
TransferEnd PassBody(HINTERNET request, DownloadReceiver& receiver) {
  std::vector<char> piece(kDownloadPiece);
  for (;;) {
    // WinINet's waits cannot be woken, so a cancel is felt between pieces.
    if (!receiver.KeepGoing()) return {true, std::nullopt};
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) return {false, FailureOf(GetLastError())};
    if (available == 0) return {};
    DWORD got = 0;
    if (!InternetReadFile(request, piece.data(), std::min(available, static_cast<DWORD>(piece.size())), &got)) {
      return {false, FailureOf(GetLastError())};
    }
    if (got == 0) return {};
    if (!receiver.Body(std::string_view(piece.data(), got))) return {true, std::nullopt};
  }
}

}  // namespace

TransferEnd HttpDownload(HttpClientRoot& root, const AddressParts& address, const DownloadRequest& request,
                         DownloadReceiver& receiver) {
  const std::string headers = RequestHeaders(request);
  AddressParts hop = address;
  for (int redirects = 0;; ++redirects) {
    if (!receiver.KeepGoing()) return {true, std::nullopt};
    std::string failure;
    std::optional<SentRequest> sent = SendRequest(root, hop, address, CurrentFetchSettings(), headers, failure);
    if (!sent) return {false, std::move(failure)};
    HINTERNET response = sent->request.get();
    if (std::optional<AddressParts> next = RedirectTarget(response, sent->canonical)) {
      if (redirects == kMaxRedirects) return {false, "too many redirects", true};
      hop = std::move(*next);
      continue;
    }
    DownloadHead head;
    head.status = StatusOf(response);
    head.contentType = HeaderText(response, HTTP_QUERY_CONTENT_TYPE);
    head.contentRange = HeaderText(response, HTTP_QUERY_CONTENT_RANGE);
    head.contentLength = ResponseContentLength(response).declared;
    if (!receiver.Head(head)) return {true, std::nullopt};
    return PassBody(response, receiver);
  }
}

}  // namespace tunelark
