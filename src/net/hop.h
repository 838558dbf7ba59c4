// One hop: one GET and the response it brings, its head first and then its
// body as it arrives. Each HTTP client makes hops and nothing more; which
// hops to make (redirects, their limit, credentials) is decided above, in
// transfer.h, for page fetch and the download alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/address.h"
#include "net/content_length.h"
#include "net/http_client.h"

namespace tunelark {

struct Credentials {
  std::string userName;
  std::string password;
};

struct HopRequest {
  AddressParts address;
  // Offered only when the server asks with a 401 challenge.
  std::optional<Credentials> credentials;
  std::string referer;          // empty: none is sent
  std::uint64_t rangeFrom = 0;  // above 0: "Range: bytes=N-"
  // The largest piece the body is handed over in; with `piecesByLength`
  // the response's Content-Length sizes them (ContentLength::pieceSize),
  // where the client reads piece by piece itself.
  std::size_t piece = kLargestPiece;
  bool piecesByLength = false;
};

struct ResponseHead {
  long status = 0;
  bool hasLocation = false;
  std::optional<std::string> contentType;
  std::optional<std::string> contentRange;
  ContentLength contentLength;
};

class ResponseReceiver {
 public:
  virtual ~ResponseReceiver() = default;
  // A request goes out: whatever came of the one before no longer counts.
  virtual void HopStarts() {}
  // The head of the response, before any byte of its body; false ends the
  // hop.
  virtual bool Head(const ResponseHead& head) = 0;
  // The next bytes of that body; false ends the hop.
  virtual bool Body(std::string_view bytes) = 0;
  // Asked now and then while the hop waits, also before the head; false
  // ends it.
  virtual bool KeepGoing() { return true; }
};

struct HopEnd {
  long status = 0;  // of the response; 0 when none arrived
  // Where the Location of a 3xx response leads, made absolute against the
  // hop's address by the client; nothing when there is no such header.
  std::optional<std::string> location;
  // Why the hop broke off, in plain words; nothing when the server ended
  // it, or the receiver did.
  std::optional<std::string> failure;
  bool stopped = false;  // the receiver ended it
  // Trying again cannot help: the client cannot make this request at all.
  bool lasting = false;
};

HopEnd MakeHop(HttpClientRoot& root, const HopRequest& request, ResponseReceiver& receiver);

}  // namespace tunelark
