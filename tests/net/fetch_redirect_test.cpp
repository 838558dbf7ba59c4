// Redirects are followed to http and https only, and only so far.
#include <gtest/gtest.h>

#include <string>

#include "loopback_server.h"
#include "net/fetch.h"
#include "net/fetch_limits.h"
#include "routes.h"

namespace tunelark {
namespace {

using testing::Connection;
using testing::LoopbackServer;
using testing::Routes;
using testing::SendResponse;

// Each parameter is the status that Routes().Redirect sends the redirect with, passed as its third
// argument.
class FetchFollowsRedirectStatus : public ::testing::TestWithParam<int> {};

TEST_P(FetchFollowsRedirectStatus, ToTheBodyAtTheTarget) {
  // The target carries a query, so the test also shows that path and query both survive into the
  // followed request.
  LoopbackServer server(Routes().Redirect("/old.htm", "/new/page.htm?id=7", GetParam())
                            .Page("/new/page.htm?id=7", "new page")
                            .AsHandler());
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/old.htm"), "new page");
  std::vector<testing::ReceivedRequest> r = server.Requests();
  // There are exactly two requests, the redirect and the followed one; the second names the target
  // as it stands, still over HTTP/1.0, and no Referer points back at the first address.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].requestLine, "GET /new/page.htm?id=7 HTTP/1.0");
  EXPECT_EQ(r[1].HeaderCount("Referer"), 0);
}

// These five statuses are the ones whose Location is followed; 300 and 305 are checked apart as
// not followed.
INSTANTIATE_TEST_SUITE_P(Statuses, FetchFollowsRedirectStatus, ::testing::Values(301, 302, 303, 307, 308));

TEST(FetchRedirect, OtherStatusesWithALocationAreNotFollowed) {
  // The route's own redirect body, "moved" as the expectation shows, is the result, and only one
  // request reaches the server, so the Location is never used.
  for (int status : {200, 300, 305, 404}) {
    LoopbackServer server(Routes().Redirect("/a", "/b", status).Page("/b", "b").AsHandler());
    EXPECT_EQ(FetchBytes(server.BaseUrl() + "/a"), "moved") << status;
    EXPECT_EQ(server.RequestCount(), 1u) << status;
  }
}

// Resolving ../c.htm against /dir/a/b.htm gives /dir/c.htm, and the fragment #part is dropped
// before the request goes out, so the page at /dir/c.htm answers.
TEST(FetchRedirect, ARelativeLocationResolvesAgainstTheRedirectingAddress) {
  LoopbackServer server(Routes().Redirect("/dir/a/b.htm", "../c.htm#part").Page("/dir/c.htm", "c").AsHandler());
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/dir/a/b.htm"), "c");
}

TEST(FetchRedirect, ToAnotherServerIsFollowed) {
  LoopbackServer target([](Connection& c) { SendResponse(c, 200, "there " + c.Request().target); });
  // The Location is an absolute address on a second loopback server; its dot-segments are removed
  // on the way, so /x/../y?z reaches the target as /y?z, which it echoes back.
  LoopbackServer first(Routes().Redirect("/go", target.BaseUrl() + "/x/../y?z").AsHandler());
  EXPECT_EQ(FetchBytes(first.BaseUrl() + "/go"), "there /y?z");
}

// A redirect to a scheme page fetch does not speak leaves the redirect's own
// body as the result, and nothing is contacted for the new address.
class FetchRedirectElsewhere : public ::testing::TestWithParam<std::string> {};

TEST_P(FetchRedirectElsewhere, IsNotFollowed) {
  // The port is written after the server exists, because the handler needs the server's own port
  // to fill in PORT; the handler only runs once the fetch connects, by which time it is set.
  int port = 0;
  LoopbackServer server([&port, pattern = GetParam()](Connection& c) {
    std::string location = pattern;
    std::string::size_type at = location.find("PORT");
    if (at != std::string::npos) location.replace(at, 4, std::to_string(port));
    SendResponse(c, 302, "redirect body", {{"Location", location}});
  });
  port = server.Port();
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/start"), "redirect body");
  // A single connection means nothing was opened for the new location, even where it names this
  // same server's port.
  EXPECT_EQ(server.ConnectionCount(), 1u);
}

// The value 99999 is past the 16-bit port range; the other locations use schemes that are neither
// http nor https.
INSTANTIATE_TEST_SUITE_P(Locations, FetchRedirectElsewhere,
                         ::testing::Values("file:///etc/passwd", "ftp://127.0.0.1:PORT/pub/x", "gopher://127.0.0.1:PORT/",
                                           "dict://127.0.0.1:PORT/d:x", "mailto:x@127.0.0.1",
                                           "http://127.0.0.1:99999/x"));

TEST(FetchRedirect, ALoopEndsWithNothing) {
  LoopbackServer server(Routes().Redirect("/loop", "/loop").AsHandler());
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/loop"), "");
  // A self-redirect is followed kMaxRedirects times, so the server sees the first request plus
  // that many more, and the result is empty rather than the last redirect's body.
  EXPECT_EQ(server.RequestCount(), static_cast<std::size_t>(kMaxRedirects + 1));
}

// "/hop/N" redirects to "/hop/N-1"; "/hop/0" is the page.
class FetchRedirectChain : public ::testing::TestWithParam<int> {};

TEST_P(FetchRedirectChain, IsFollowedUpToTheLimit) {
  LoopbackServer server([](Connection& c) {
    // substr(5) skips "/hop/", leaving the count; for example, /hop/3 gives 3 and redirects to
    // /hop/2.
    int n = std::stoi(c.Request().target.substr(5));
    if (n == 0) {
      SendResponse(c, 200, "end of chain");
    } else {
      SendResponse(c, 301, "hop", {{"Location", "/hop/" + std::to_string(n - 1)}});
    }
  });
  int redirects = GetParam();
  std::string result = FetchBytes(server.BaseUrl() + "/hop/" + std::to_string(redirects));
  // N redirects plus the final page make N+1 requests, so a chain of exactly kMaxRedirects still
  // ends at the page; any longer one stops after kMaxRedirects+1 requests with nothing.
  if (redirects <= kMaxRedirects) {
    EXPECT_EQ(result, "end of chain");
    EXPECT_EQ(server.RequestCount(), static_cast<std::size_t>(redirects + 1));
  } else {
    EXPECT_EQ(result, "");
    EXPECT_EQ(server.RequestCount(), static_cast<std::size_t>(kMaxRedirects + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, FetchRedirectChain, ::testing::Values(1, kMaxRedirects, kMaxRedirects + 1, 25));

TEST(FetchRedirect, TheBodyOfEachHopIsCollectedFresh) {
  LoopbackServer server(Routes()
                            .On("/a", [](Connection& c) {
                              // The first hop sends 5000 bytes of body, and the result holds only
                              // "final", so nothing of that body is carried into the next hop.
                              SendResponse(c, 302, std::string(5000, 'r'), {{"Location", "/b"}});
                            })
                            .Page("/b", "final")
                            .AsHandler());
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/a"), "final");
}

// A 302 without a Location is a final response, and its body comes back as it stands.
TEST(FetchRedirect, ARedirectWithoutLocationIsAFinalResponse) {
  LoopbackServer server([](Connection& c) { SendResponse(c, 302, "no location"); });
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/a"), "no location");
}

}  // namespace
}  // namespace tunelark
