// What only the Windows build's fetch shows: how it reads a response's
// Content-Length. The cases both HTTP clients meet are in tests/net
// (fetch_contract.cmake).
#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <optional>
#include <string>

#include "loopback_server.h"
#include "net/fetch_limits.h"
#include "net/wininet_content_length.h"

namespace tunelark {
namespace {

using testing::Connection;
using testing::HttpHeaders;
using testing::LoopbackServer;
using testing::SendResponse;

// The piece size and the declared length are what the response's
// Content-Length makes them; a request opened here lets the test read them
// the way the fetch does.
class WininetContentLength : public ::testing::Test {
 protected:
  ContentLength LengthFor(const HttpHeaders& headers) {
    LoopbackServer server([&](Connection& c) { SendResponse(c, 200, "", headers, false); });
    HINTERNET root = InternetOpenA("test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    HINTERNET connection = InternetConnectA(root, "127.0.0.1", static_cast<INTERNET_PORT>(server.Port()),
                                            "", "", INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(connection, "GET", "/", "HTTP/1.0", nullptr, nullptr,
                                         INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
    ContentLength length{std::nullopt, 0};
    if (HttpSendRequestA(request, nullptr, 0, nullptr, 0)) length = ResponseContentLength(request);
    InternetCloseHandle(request);
    InternetCloseHandle(connection);
    InternetCloseHandle(root);
    return length;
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
