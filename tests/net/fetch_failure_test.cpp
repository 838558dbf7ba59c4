// Why a fetch failed, as the fetch reports it beside the empty result, and
// which fetches are tried again: only those that received nothing at all.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "fetch_reports.h"
#include "loopback_server.h"
#include "net/fetch.h"
#include "routes.h"

namespace tunelark {
namespace {

using namespace std::chrono_literals;
using testing::Connection;
using testing::LoopbackServer;
using testing::RecordedFetches;
using testing::Routes;
using testing::ScopedFetchSettings;
using testing::SendResponse;

// The address of a port on which nothing listens any more.
std::string ClosedPortAddress() {
  auto server = std::make_unique<LoopbackServer>([](Connection&) {});
  const std::string address = server->BaseUrl() + "/page.htm";
  server.reset();
  return address;
}

TEST(FetchReport, ASuccessNamesStatusAndBytes) {
  LoopbackServer server([](Connection& c) { SendResponse(c, 404, "not here"); });
  RecordedFetches fetches;
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/x"), "not here");
  ASSERT_EQ(fetches.seen.size(), 1u);
  EXPECT_EQ(fetches.seen[0].address, server.BaseUrl() + "/x");
  EXPECT_EQ(fetches.seen[0].status, 404);
  EXPECT_EQ(fetches.seen[0].bytes, 8u);
  EXPECT_EQ(fetches.seen[0].failure, "");
}

TEST(FetchReport, ARefusedConnectionSaysSo) {
  RecordedFetches fetches;
  EXPECT_EQ(FetchBytes(ClosedPortAddress()), "");
  ASSERT_EQ(fetches.seen.size(), 1u) << "the window's settings try once";
  EXPECT_EQ(fetches.seen[0].failure, "connection refused");
  EXPECT_EQ(fetches.seen[0].status, 0);
}

TEST(FetchReport, ASilentServerTimesOut) {
  FetchSettings settings;
  settings.connectTimeout = settings.stallTimeout = 1s;
  ScopedFetchSettings quick(settings);
  LoopbackServer server([](Connection& c) { c.SleepFor(30s); });
  RecordedFetches fetches;
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/slow"), "");
  ASSERT_EQ(fetches.seen.size(), 1u);
  EXPECT_EQ(fetches.seen[0].failure, "timed out");
}

TEST(FetchReport, ARedirectLoopIsTooManyRedirects) {
  LoopbackServer server(Routes().Redirect("/loop", "/loop").AsHandler());
  RecordedFetches fetches;
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/loop"), "");
  ASSERT_EQ(fetches.seen.size(), 1u);
  EXPECT_EQ(fetches.seen[0].failure, "too many redirects");
}

TEST(FetchReport, AnAddressThatNeverGoesOnTheWireSaysWhy) {
  RecordedFetches fetches;
  EXPECT_EQ(FetchBytes("ftp://127.0.0.1/file"), "");
  ASSERT_EQ(fetches.seen.size(), 1u);
  EXPECT_EQ(fetches.seen[0].failure, "not an http or https address");
}

TEST(FetchRetry, AResetBeforeAnyResponseIsTriedAgain) {
  int connections = 0;
  LoopbackServer server([&](Connection& c) {
    if (++connections == 1) {
      c.Abort();
    } else {
      SendResponse(c, 200, "second time");
    }
  });
  ScopedFetchSettings retrying(testing::WithRetries(2));
  RecordedFetches fetches;
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/page"), "second time");
  ASSERT_EQ(fetches.seen.size(), 2u);
  EXPECT_TRUE(fetches.seen[0].willRetry);
  EXPECT_NE(fetches.seen[0].failure, "");
  EXPECT_EQ(fetches.seen[1].attempt, 2);
  EXPECT_FALSE(fetches.seen[1].willRetry);
}

// A response is a response: the page the fetch gives is the one that came,
// an error page included.
TEST(FetchRetry, AnErrorStatusIsNeverTriedAgain) {
  LoopbackServer server([](Connection& c) { SendResponse(c, 500, "broken"); });
  ScopedFetchSettings retrying(testing::WithRetries(3));
  RecordedFetches fetches;
  EXPECT_EQ(FetchBytes(server.BaseUrl() + "/page"), "broken");
  EXPECT_EQ(server.RequestCount(), 1u);
  ASSERT_EQ(fetches.seen.size(), 1u);
  EXPECT_FALSE(fetches.seen[0].willRetry);
}

TEST(FetchRetry, GivesUpAfterTheRetries) {
  ScopedFetchSettings retrying(testing::WithRetries(1));
  RecordedFetches fetches;
  EXPECT_EQ(FetchBytes(ClosedPortAddress()), "");
  ASSERT_EQ(fetches.seen.size(), 2u);
  EXPECT_TRUE(fetches.seen[0].willRetry);
  EXPECT_FALSE(fetches.seen[1].willRetry);
  EXPECT_EQ(fetches.seen[1].failure, "connection refused");
}

}  // namespace
}  // namespace tunelark
