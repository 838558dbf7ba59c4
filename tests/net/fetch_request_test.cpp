// What reaches the server: request line, headers and cookies.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "loopback_server.h"
#include "net/fetch.h"
#include "routes.h"

namespace tunelark {
namespace {

using namespace std::chrono_literals;
using testing::Connection;
using testing::LoopbackServer;
using testing::ReceivedRequest;
using testing::Routes;
using testing::SendResponse;

constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

LoopbackServer EchoTargetServer() {
  return LoopbackServer([](Connection& c) { SendResponse(c, 200, "got " + c.Request().target); });
}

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
  EXPECT_EQ(r.Header("User-Agent"), kUserAgent);
  EXPECT_EQ(r.HeaderCount("Referer"), 0);
  EXPECT_EQ(r.HeaderCount("Authorization"), 0);
  EXPECT_EQ(r.HeaderCount("Content-Length"), 0);
  EXPECT_EQ(r.HeaderCount("Transfer-Encoding"), 0);
  EXPECT_EQ(r.HeaderCount("Accept-Encoding"), 0);
  EXPECT_TRUE(r.head.ends_with("\r\n\r\n"));
}

struct TargetCase {
  std::string path;    // appended to the server's base address
  std::string target;  // as the request line must carry it
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

class FetchRequestTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(FetchRequestTarget, IsThePathAndQueryOnWire) {
  LoopbackServer server = EchoTargetServer();
  EXPECT_EQ(FetchBytes(server.BaseUrl() + GetParam().path), "got " + GetParam().target);
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.Requests()[0].requestLine, "GET " + GetParam().target + " HTTP/1.0");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FetchRequestTarget,
    ::testing::Values(TargetCase{"", "/"}, TargetCase{"#frag", "/"}, TargetCase{"?q=1#f", "/?q=1"},
                      TargetCase{"/a/b/../c.htm?x=1#top", "/a/c.htm?x=1"},
                      TargetCase{"/../../x", "/x"}, TargetCase{"/a/./b/.", "/a/b/"},
                      TargetCase{"/play/1.htm  \r\n", "/play/1.htm"},
                      TargetCase{"/a?u=../b/./c", "/a?u=../b/./c"},
                      TargetCase{"/%2e%2e/%41%zz", "/%2e%2e/%41%zz"},
                      TargetCase{"/a b/\xB8\xE8.htm?k=\xC7\xFA", "/a%20b/%B8%E8.htm?k=%C7%FA"},
                      TargetCase{"/a//b", "/a//b"}));

// Through a proxy the request line names the host, and Host shows whether a
// port other than the scheme's default is in play.
TEST(FetchRequest, GoesThroughTheConfiguredProxyWithTheHostAndPortNamed) {
  LoopbackServer proxy([](Connection& c) { SendResponse(c, 200, "via proxy"); });
  testing::ScopedEnv viaProxy("http_proxy", proxy.BaseUrl());
  EXPECT_EQ(FetchBytes("http://www.example.com/a/../p.htm?x=1#f"), "via proxy");
  EXPECT_EQ(FetchBytes("http://www.example.com:8080/p.htm"), "via proxy");
  ASSERT_EQ(proxy.RequestCount(), 2u);
  std::vector<ReceivedRequest> r = proxy.Requests();
  EXPECT_EQ(r[0].requestLine, "GET http://www.example.com/p.htm?x=1 HTTP/1.0");
  EXPECT_EQ(r[0].Header("Host"), "www.example.com");
  EXPECT_EQ(r[0].Path(), "/p.htm?x=1");
  EXPECT_EQ(r[1].Header("Host"), "www.example.com:8080");
  EXPECT_EQ(r[1].Host(), "www.example.com:8080");
  EXPECT_EQ(r[1].HeaderCount("Accept"), 1);
  EXPECT_EQ(r[1].Header("User-Agent"), kUserAgent);
}

// The scheme alone decides TLS: through a proxy, https asks for a tunnel to
// port 443 or the named port, and http on port 443 stays plain.
TEST(FetchRequest, ChoosesTlsByTheSchemeAndNotByThePort) {
  LoopbackServer proxy([](Connection& c) { SendResponse(c, 403, "no tunnels here"); });
  testing::ScopedEnv plain("http_proxy", proxy.BaseUrl());
  testing::ScopedEnv secure("https_proxy", proxy.BaseUrl());
  EXPECT_EQ(FetchBytes("https://www.example.com/p.htm"), "");
  EXPECT_EQ(FetchBytes("https://www.example.com:8443/p.htm"), "");
  EXPECT_EQ(FetchBytes("http://www.example.com:443/p.htm"), "no tunnels here");
  std::vector<ReceivedRequest> r = proxy.Requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].method, "CONNECT");
  EXPECT_EQ(r[0].target, "www.example.com:443");
  EXPECT_EQ(r[1].method, "CONNECT");
  EXPECT_EQ(r[1].target, "www.example.com:8443");
  EXPECT_EQ(r[2].requestLine, "GET http://www.example.com:443/p.htm HTTP/1.0");
  EXPECT_EQ(r[2].Header("Host"), "www.example.com:443");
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
