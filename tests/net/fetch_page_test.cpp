// FetchPage: the body with its Content-Type, and a response that is no
// page read only as far as its first bytes, however long it is.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "loopback_server.h"
#include "net/fetch.h"

namespace tunelark {
namespace {

using testing::Connection;
using testing::LoopbackServer;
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
