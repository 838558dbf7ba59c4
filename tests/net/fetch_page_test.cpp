// FetchPage: the body with its Content-Type, and a response that is no
// page read only as far as its first bytes, however long it is.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "loopback_server.h"
#include "routes.h"
#include "net/fetch.h"

namespace tunelark {
namespace {

using testing::Connection;
using testing::LoopbackServer;
using testing::Routes;
using testing::SendResponse;

struct PageCase {
  std::string name;
  std::optional<std::string> contentType;  // sent as it is; none when absent
  std::size_t kept;                        // bytes of the body FetchPage returns
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

constexpr std::size_t kBodyBytes = 3 * 1024 * 1024;
constexpr std::size_t kProbe = 64;

class FetchPageOf : public ::testing::TestWithParam<PageCase> {};

TEST_P(FetchPageOf, KeepsWhatThePageIsAndProbesTheRest) {
  const PageCase& c = GetParam();
  const std::string body(kBodyBytes, 'x');
  LoopbackServer server([&](Connection& connection) {
    testing::HttpHeaders headers;
    if (c.contentType) headers.push_back({"Content-Type", *c.contentType});
    SendResponse(connection, 200, body, headers);
  });
  const FetchedPage page = FetchPage(server.BaseUrl() + "/song", kProbe);
  EXPECT_EQ(page.body, body.substr(0, c.kept));
  EXPECT_EQ(page.contentType, c.contentType);
}

// A sink that puts the pieces together again, as a reader of the page would
// see them.
class CollectingSink final : public PageSink {
 public:
  void Restart() override { bytes.clear(); }
  void Take(std::string_view piece) override { bytes += piece; }
  std::string bytes;
};

// Handed to a sink as it arrives, the body is the one FetchPage returns:
// the probe's limit holds, and a redirect's own body or a chain past the
// redirect limit leaves nothing of itself behind.
TEST_P(FetchPageOf, GivesASinkJustTheBodyItReturns) {
  const PageCase& c = GetParam();
  const std::string body(kBodyBytes, 'x');
  LoopbackServer server(Routes()
                            .On("/moved", [](Connection& connection) {
                              SendResponse(connection, 302, std::string(5000, 'r'), {{"Location", "/song"}});
                            })
                            .Redirect("/loop", "/loop")
                            .On("/song", [&](Connection& connection) {
                              testing::HttpHeaders headers;
                              if (c.contentType) headers.push_back({"Content-Type", *c.contentType});
                              SendResponse(connection, 200, body, headers);
                            })
                            .AsHandler());
  for (const std::string path : {"/song", "/moved", "/loop"}) {
    CollectingSink sink;
    const FetchedPage page = FetchPage(server.BaseUrl() + path, kProbe, sink);
    EXPECT_EQ(sink.bytes, path == "/loop" ? "" : body.substr(0, c.kept)) << path;
    EXPECT_TRUE(page.body.empty()) << path;
    if (path != "/loop") {
      EXPECT_EQ(page.contentType, c.contentType) << path;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FetchPageOf,
    ::testing::Values(PageCase{"Html", "text/html; charset=gbk", kBodyBytes},
                      PageCase{"NoType", std::nullopt, kBodyBytes},
                      PageCase{"Audio", "audio/mpeg", kProbe},
                      PageCase{"AudioInCapitals", "Audio/MP4", kProbe},
                      PageCase{"OctetStream", "application/octet-stream", kProbe}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tunelark
