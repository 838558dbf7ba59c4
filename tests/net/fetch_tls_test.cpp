/*
 * Fetching from a TLS server whose certificate is not trusted yields nothing from both FetchBytes
 * and FetchText: the first report names the rejected certificate, and the server accepts a
 * connection yet receives no request bytes.
 */
#include <gtest/gtest.h>

#include "fetch_reports.h"
#include "net/fetch.h"
#include "tls_server.h"

namespace tunelark {
namespace {

TEST(FetchTls, AnUntrustedCertificateYieldsNothingAndNoRequest) {
  testing::UntrustedTlsServer server(TUNELARK_TLS_FIXTURES "/untrusted_cert.pem",
                                     TUNELARK_TLS_FIXTURES "/untrusted_key.pem");
  ASSERT_TRUE(server.Ready());
  std::string address = "https://127.0.0.1:" + std::to_string(server.Port()) + "/page.htm";
  testing::RecordedFetches fetches;
  EXPECT_EQ(FetchBytes(address), "");
  EXPECT_EQ(FetchText(address), "");
  ASSERT_FALSE(fetches.seen.empty());
  EXPECT_EQ(fetches.seen[0].failure, "certificate rejected");
  EXPECT_GE(server.ConnectionsAccepted(), 1);
  EXPECT_EQ(server.RequestBytesReceived(), 0);
}

}  // namespace
}  // namespace tunelark
