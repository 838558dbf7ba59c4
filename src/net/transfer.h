// A GET followed through its redirects, for page fetch and the download
// alike: every hop checked before it is made (http and https only), at most
// kMaxRedirects of them, and the address's credentials offered only to its
// own scheme, host and port, never where a redirect leads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/address.h"
#include "net/failure.h"
#include "net/fetch_limits.h"
#include "net/hop.h"

namespace tunelark {

struct TransferRequest {
  AddressParts address;  // split from a canonical http or https address
  std::string referer;   // empty: none is sent
  std::uint64_t rangeFrom = 0;
  std::size_t piece = kLargestPiece;
  bool piecesByLength = false;
  // The head and body of a redirect go to the receiver as well, before the
  // redirect is followed: page fetch keeps them as its result in case it is
  // not. Otherwise the receiver sees the final response alone.
  bool redirectsToReceiver = false;
};

struct TransferEnd {
  long status = 0;  // of the final response; 0 when none arrived
  Failure failure;
  bool stopped = false;  // the receiver ended it
  // Trying again cannot help: the client cannot make the request, or the
  // redirects go on past the limit.
  bool lasting = false;
};

TransferEnd Transfer(HttpClientRoot& root, const TransferRequest& request, ResponseReceiver& receiver);

}  // namespace tunelark
