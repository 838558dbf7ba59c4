// What only the Windows build's fetch shows: how it reads a response's
// Content-Length. The cases both HTTP clients meet are in tests/net
// (fetch_contract.cmake).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "loopback_server.h"
#include "net/fetch_limits.h"
#include "net/hop.h"
#include "net/http_client.h"

namespace tunelark {
namespace {

using testing::Connection;
using testing::HttpHeaders;
using testing::LoopbackServer;
using testing::SendResponse;

// The piece size and the declared length are what the response's
// Content-Length makes them, as the hop hands them over with its head.
class WininetContentLength : public ::testing::Test {
 protected:
  class HeadOnly final : public ResponseReceiver {
   public:
    bool Head(const ResponseHead& head) override {
      length = head.contentLength;
      return false;
    }
    bool Body(std::string_view) override { return false; }
    ContentLength length{std::nullopt, 0};
  };

  ContentLength LengthFor(const HttpHeaders& headers) {
    LoopbackServer server([&](Connection& c) { SendResponse(c, 200, "", headers, false); });
    const std::unique_ptr<HttpClientRoot, HttpClientRootDeleter> root(OpenHttpClientRoot(CurrentFetchSettings()));
    HeadOnly receiver;
    HopRequest request;
    request.address = *SplitAddress(server.BaseUrl() + "/");
    MakeHop(*root, request, receiver);
    return receiver.length;
  }
};

TEST_F(WininetContentLength, SizesThePiecesAndDeclaresTheLength) {
  EXPECT_EQ(LengthFor({}).pieceSize, kUnknownLengthPiece);
  EXPECT_EQ(LengthFor({}).declared, std::nullopt);
  EXPECT_EQ(LengthFor({{"Content-Length", "500"}}).pieceSize, 501u);
  EXPECT_EQ(LengthFor({{"Content-Length", "500"}}).declared, 500u);
  EXPECT_EQ(LengthFor({{"Content-Length", "1"}}).pieceSize, 2u);
  EXPECT_EQ(LengthFor({{"Content-Length", "0"}}).pieceSize, kUnknownLengthPiece);
  EXPECT_EQ(LengthFor({{"Content-Length", "5000000"}}).pieceSize, kLargestPiece);
  // Too long for the field it is read into: as good as missing.
  EXPECT_EQ(LengthFor({{"Content-Length", std::string(40, '9')}}).pieceSize, kUnknownLengthPiece);
  EXPECT_EQ(LengthFor({{"Content-Length", std::string(40, '9')}}).declared, std::nullopt);
}

}  // namespace
}  // namespace tunelark
