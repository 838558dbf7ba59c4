// What reaches the server, directly or through the configured proxy: request
// line, headers and cookies, the same whichever HTTP client carries them.
#include <gtest/gtest.h>

#include <string>

#include "loopback_server.h"
#include "fetch_request_target.h"
#include "net/fetch.h"
#include "routes.h"

namespace tunelark {
namespace {

using testing::Connection;
using testing::FetchRequestTarget;
using testing::LoopbackServer;
using testing::ReceivedRequest;
using testing::Routes;
using testing::SendResponse;
using testing::TargetCase;

TEST(FetchRequest, HasTheFixedShape) {
  LoopbackServer server([](Connection& c) { SendResponse(c, 200, "page"); });
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/a/b/../c.htm?x=1#top"), "page");
  ASSERT_EQ(server.RequestCount(), 1u);
  ReceivedRequest r = server.Requests()[0];
  EXPECT_EQ(r.requestLine, "GET /a/c.htm?x=1 HTTP/1.0");
  EXPECT_EQ(r.Header("Host"), "127.0.0.1:" + std::to_string(server.Port()));
  EXPECT_EQ(r.HeaderCount("Host"), 1);
  EXPECT_EQ(r.HeaderCount("Accept"), 1);
  EXPECT_EQ(r.Header("Accept"), "*/*");
  EXPECT_EQ(r.HeaderCount("User-Agent"), 1);
  EXPECT_EQ(r.Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
  EXPECT_EQ(r.HeaderCount("Referer"), 0);
  EXPECT_EQ(r.HeaderCount("Authorization"), 0);
  EXPECT_EQ(r.HeaderCount("Content-Length"), 0);
  EXPECT_EQ(r.HeaderCount("Transfer-Encoding"), 0);
  EXPECT_EQ(r.HeaderCount("Accept-Encoding"), 0);
  EXPECT_TRUE(r.head.ends_with("\r\n\r\n"));
}

TEST_P(FetchRequestTarget, IsThePathAndQueryOnWire) {
  LoopbackServer server([](Connection& c) { SendResponse(c, 200, "got " + c.Request().target); });
  EXPECT_EQ(FetchBytes(server.BaseUrl() + GetParam().path), "got " + GetParam().target);
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.Requests()[0].requestLine, "GET " + GetParam().target + " HTTP/1.0");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FetchRequestTarget,
    ::testing::Values(TargetCase{"", "/"}, TargetCase{"#frag", "/"}, TargetCase{"?q=1#f", "/?q=1"},
                      TargetCase{"/p?q=1#f", "/p?q=1"}, TargetCase{"/a/b/../c.htm?x=1#top", "/a/c.htm?x=1"},
                      TargetCase{"/../../x", "/x"}, TargetCase{"/a/./b/.", "/a/b/"},
                      TargetCase{"/play/1.htm  \r\n", "/play/1.htm"},
                      TargetCase{"/%2e%2e/%41%zz", "/%2e%2e/%41%zz"},
                      TargetCase{"/a//b", "/a//b"}));

// The system's proxy, here the environment's. WinINet reads it when the root
// is opened, so under wine this holds in a process whose first fetch comes
// after the setting (CTest runs every case in a process of its own). Wine
// names the default port in the absolute target; either form names the same
// site.
TEST(FetchRequest, GoesThroughTheConfiguredProxy) {
  LoopbackServer proxy([](Connection& c) { SendResponse(c, 200, "via proxy"); });
  testing::ScopedEnv viaProxy("http_proxy", proxy.BaseUrl());
  EXPECT_EQ(FetchBytes("http://www.example.com/a/../p.htm?x=1#f"), "via proxy");
  ASSERT_EQ(proxy.RequestCount(), 1u);
  const ReceivedRequest r = proxy.Requests()[0];
  EXPECT_TRUE(r.IsAbsoluteTarget());
  EXPECT_TRUE(r.Host() == "www.example.com" || r.Host() == "www.example.com:80") << r.Host();
  EXPECT_EQ(r.Path(), "/p.htm?x=1");
  EXPECT_EQ(r.version, "HTTP/1.0");
}

TEST(FetchRequest, SendsBackCookiesTheSiteSet) {
  LoopbackServer server(Routes()
                            .On("/cookie-test/set",
                                [](Connection& c) {
                                  SendResponse(c, 200, "set", {{"Set-Cookie", "session=abc123; Path=/cookie-test"}});
                                })
                            .Page("/cookie-test/next", "next")
                            .Page("/elsewhere", "other")
                            .AsHandler());
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/cookie-test/set"), "set");
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/cookie-test/next"), "next");
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/elsewhere"), "other");
  std::vector<ReceivedRequest> r = server.Requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].HeaderCount("Cookie"), 0);
  EXPECT_EQ(r[1].Header("Cookie"), "session=abc123");
  EXPECT_EQ(r[2].HeaderCount("Cookie"), 0);
}

}  // namespace
}  // namespace tunelark
