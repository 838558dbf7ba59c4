// What the libcurl build puts on the wire where the choice is the client's
// own: targets with bytes a request line cannot carry, and the request line
// and tunnel it sends to the proxy the environment names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fetch_request_target.h"
#include "loopback_server.h"
#include "net/fetch.h"
#include "net/fetch_limits.h"

namespace tunelark {
namespace {

using testing::Connection;
using testing::LoopbackServer;
using testing::ReceivedRequest;
using testing::SendResponse;

using testing::FetchRequestTarget;
// Bytes a request line cannot carry are escaped, "%" and all else left as it
// is; a query is no path, so its dot segments stay.
INSTANTIATE_TEST_SUITE_P(Libcurl, FetchRequestTarget,
                         ::testing::Values(testing::TargetCase{"/a?u=../b/./c", "/a?u=../b/./c"},
                                           testing::TargetCase{"/a b/\xB8\xE8.htm?k=\xC7\xFA",
                                                               "/a%20b/%B8%E8.htm?k=%C7%FA"}));

// Through a proxy libcurl names the host in the request line without the
// scheme's default port, and Host shows whether another port is in play.
TEST(FetchThroughProxy, NamesTheHostAndOnlyAPortOtherThanTheDefault) {
  LoopbackServer proxy([](Connection& c) { SendResponse(c, 200, "via proxy"); });
  testing::ScopedEnv viaProxy("http_proxy", proxy.BaseUrl());
  EXPECT_EQ(FetchBytes("http://www.example.com/play/../p.htm?x=1#f"), "via proxy");
  EXPECT_EQ(FetchBytes("http://www.example.com:8080/p.htm"), "via proxy");
  std::vector<ReceivedRequest> r = proxy.Requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].requestLine, "GET http://www.example.com/p.htm?x=1 HTTP/1.0");
  EXPECT_EQ(r[0].Header("Host"), "www.example.com");
  EXPECT_EQ(r[1].Header("Host"), "www.example.com:8080");
  EXPECT_EQ(r[1].Host(), "www.example.com:8080");
  EXPECT_EQ(r[1].HeaderCount("Accept"), 1);
  EXPECT_EQ(r[1].Header("User-Agent"), kUserAgent);
}

// The scheme alone decides TLS: through a proxy, https asks for a tunnel to
// port 443 or the named port, and http on port 443 stays plain.
TEST(FetchThroughProxy, ChoosesTlsByTheSchemeAndNotByThePort) {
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

}  // namespace
}  // namespace tunelark
