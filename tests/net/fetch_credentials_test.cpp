// Credentials in an address go out only when the server asks for them, and
// only to the address's own scheme, host and port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loopback_server.h"
#include "net/fetch.h"
#include "routes.h"

namespace tunelark {
namespace {

using testing::Connection;
using testing::Handler;
using testing::LoopbackServer;
using testing::ReceivedRequest;
using testing::Routes;
using testing::SendResponse;

// The user name goes as written, nothing decoded: base64 of "us%20er:pa:ss".
constexpr const char* kUserInfo = "us%20er:pa:ss@";
constexpr const char* kAuthorization = "Basic dXMlMjBlcjpwYTpzcw==";

std::string WithCredentials(const LoopbackServer& server) {
  std::string address = server.BaseUrl();
  return address.insert(std::string("http://").size(), kUserInfo);
}

// Answers a request that brings no credentials with a Basic challenge and
// its own body; one that brings some goes on to `then`.
Handler Challenging(std::string challengeBody, Handler then) {
  return [challengeBody, then](Connection& c) {
    if (c.Request().Header("Authorization")) {
      then(c);
    } else {
      SendResponse(c, 401, challengeBody, {{"WWW-Authenticate", "Basic realm=\"x\""}});
    }
  };
}

Handler Page(std::string body) {
  return [body](Connection& c) { SendResponse(c, 200, body); };
}

TEST(FetchCredentials, GoOutOnlyInAnswerToAChallenge) {
  LoopbackServer server(Challenging("challenge body", Page("welcome")));
  EXPECT_EQ(FetchBytes(WithCredentials(server) + "/p.htm"), "welcome");
  std::vector<ReceivedRequest> r = server.Requests();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].HeaderCount("Authorization"), 0);
  EXPECT_EQ(r[1].requestLine, "GET /p.htm HTTP/1.0");
  EXPECT_EQ(r[1].Header("Authorization"), kAuthorization);
  EXPECT_EQ(r[1].target.find('@'), std::string::npos);
}

TEST(FetchCredentials, AreNotSentToAServerThatDoesNotAsk) {
  LoopbackServer server(Page("open page"));
  EXPECT_EQ(FetchBytes(WithCredentials(server) + "/p.htm"), "open page");
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.Requests()[0].HeaderCount("Authorization"), 0);
}

TEST(FetchCredentials, AnAddressWithoutThemGetsTheChallengeBody) {
  LoopbackServer server(Challenging("<html>401 members only</html>", Page("members")));
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/p.htm"), "<html>401 members only</html>");
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.Requests()[0].HeaderCount("Authorization"), 0);
}

TEST(FetchCredentials, FollowARedirectOnTheSameOrigin) {
  LoopbackServer server(
      Challenging("challenge body", Routes().Redirect("/first", "/second").Page("/second", "in").AsHandler()));
  EXPECT_EQ(FetchBytes(WithCredentials(server) + "/first"), "in");
  std::vector<ReceivedRequest> r = server.Requests();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r[0].HeaderCount("Authorization"), 0);
  bool secondAuthorized = false;
  for (const ReceivedRequest& request : r) {
    if (request.Header("Authorization")) {
      EXPECT_EQ(request.Header("Authorization"), kAuthorization) << request.requestLine;
    }
    secondAuthorized |= request.target == "/second" && request.Header("Authorization").has_value();
  }
  EXPECT_TRUE(secondAuthorized);
}

TEST(FetchCredentials, NeverFollowARedirectToAnotherOrigin) {
  LoopbackServer other(Challenging("other wants credentials", Page("elsewhere")));
  LoopbackServer own(Challenging("challenge body", Routes().Redirect("/go", other.BaseUrl() + "/landing").AsHandler()));
  EXPECT_EQ(FetchBytes(WithCredentials(own) + "/go"), "other wants credentials");
  ASSERT_EQ(own.RequestCount(), 2u);
  EXPECT_EQ(own.Requests()[1].Header("Authorization"), kAuthorization);
  ASSERT_EQ(other.RequestCount(), 1u);
  EXPECT_EQ(other.Requests()[0].HeaderCount("Authorization"), 0);
}

TEST(FetchCredentials, NeverGoToAnotherHostNameOnTheSamePort) {
  LoopbackServer server(Challenging("challenge body", Routes()
                                                          .On("/go",
                                                              [](Connection& c) {
                                                                std::string host = c.Request().Host();
                                                                SendResponse(c, 302, "",
                                                                             {{"Location", "http://localhost" +
                                                                                               host.substr(host.find(':')) +
                                                                                               "/landing"}});
                                                              })
                                                          .Page("/landing", "landed")
                                                          .AsHandler()));
  std::string result = FetchBytes(WithCredentials(server) + "/go");
  std::vector<ReceivedRequest> r = server.Requests();
  if (r.size() < 3) GTEST_SKIP() << "localhost does not reach 127.0.0.1 here";
  EXPECT_EQ(result, "challenge body");
  EXPECT_EQ(r[1].Header("Authorization"), kAuthorization);
  EXPECT_EQ(r[2].target, "/landing");
  EXPECT_EQ(r[2].HeaderCount("Authorization"), 0);
}

}  // namespace
}  // namespace tunelark
