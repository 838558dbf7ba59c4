// What a song's download needs from the HTTP client, beside page fetch's
// HttpGet: one GET whose final response is handed over as it arrives, head
// first, instead of being collected. The libcurl build implements it in
// download_curl.cpp, the Windows build in download_wininet.cpp; both follow
// redirects, send credentials and time out as page fetch does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/address.h"
#include "net/fetch_context.h"

namespace tunelark {

struct DownloadHead {
  long status = 0;
  std::optional<std::string> contentType;
  std::optional<std::string> contentRange;
  std::optional<std::uint64_t> contentLength;  // as ReadContentLength declares it
};

class DownloadReceiver {
 public:
  virtual ~DownloadReceiver() = default;
  // The final response's head, before any byte of its body; false ends the
  // transfer.
  virtual bool Head(const DownloadHead& head) = 0;
  // The next bytes of that body; false ends the transfer.
  virtual bool Body(std::string_view bytes) = 0;
  // Asked now and then while the transfer waits, also before the head;
  // false ends it.
  virtual bool KeepGoing() { return true; }
};

struct DownloadRequest {
  std::string referer;          // sent as it is, escaped for the wire
  std::uint64_t rangeFrom = 0;  // above 0: "Range: bytes=N-"
};

// How a transfer ended: as the server ended it, stopped by the receiver, or
// broken off, with the reason in plain words.
struct TransferEnd {
  bool stopped = false;
  std::optional<std::string> broken;
  // Trying again cannot help: the client cannot be set up, or the
  // redirects go on past the limit.
  bool lasting = false;
};

TransferEnd HttpDownload(HttpClientRoot& root, const AddressParts& address, const DownloadRequest& request,
                         DownloadReceiver& receiver);

}  // namespace tunelark
