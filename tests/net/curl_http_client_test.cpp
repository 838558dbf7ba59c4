// What the fetches of one process share through the libcurl client's root:
// the name lookups and the TLS sessions, while each fetch still opens a
// connection of its own. The transfers here go through the root's share as
// a hop's do, but trust the test certificate, which page fetch has no way
// to be told about.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "loopback_server.h"
#include "net/curl/curl_root.h"
#include "net/http_client.h"
#include "tls_server.h"

namespace tunelark {
namespace {

using Root = std::unique_ptr<HttpClientRoot, HttpClientRootDeleter>;

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

constexpr const char* kCertificate = TUNELARK_TLS_FIXTURES "/untrusted_cert.pem";

struct Fetched {
  CURLcode code = CURLE_FAILED_INIT;
  std::string body;
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// One GET through `root`, straight to the host whatever proxy the
// environment names. `resolve`, when given, tells curl where names are.
Fetched FetchThroughRoot(HttpClientRoot& root, const std::string& address, curl_slist* resolve = nullptr) {
  std::unique_ptr<CURL, EasyCleanup> easy(curl_easy_init());
  Fetched fetched;
  if (!easy || curl_easy_setopt(easy.get(), CURLOPT_SHARE, root.share) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_PROXY, "") != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_FORBID_REUSE, 1L) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_FRESH_CONNECT, 1L) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_CAINFO, kCertificate) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_URL, address.c_str()) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, CollectBody) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &fetched.body) != CURLE_OK ||
      curl_easy_setopt(easy.get(), CURLOPT_RESOLVE, resolve) != CURLE_OK) {
    return fetched;
  }
  fetched.code = curl_easy_perform(easy.get());
  return fetched;
}

// A session belongs to its host: 127.0.0.1 and localhost, both on the
// certificate, each pay one full handshake, and every later fetch to either
// resumes. An address goes out without a server name.
TEST(CurlHttpClientRoot, AnHttpsBatchMakesOneFullHandshakePerHostOnAConnectionPerFetch) {
  testing::UntrustedTlsServer server(kCertificate, TUNELARK_TLS_FIXTURES "/untrusted_key.pem");
  ASSERT_TRUE(server.Ready());
  Root root(OpenHttpClientRoot(FetchSettings{}));
  ASSERT_NE(root, nullptr);

  struct Step {
    std::string host;
    std::string serverName;
    bool resumed;
  };
  const std::vector<Step> batch = {
      {"127.0.0.1", "", false}, {"127.0.0.1", "", true},  {"localhost", "localhost", false},
      {"127.0.0.1", "", true},  {"localhost", "localhost", true},
  };
  const std::string portAndPath = ":" + std::to_string(server.Port()) + "/play/1.htm";
  for (const Step& step : batch) {
    Fetched fetched = FetchThroughRoot(*root, "https://" + step.host + portAndPath);
    EXPECT_EQ(fetched.code, CURLE_OK) << step.host << ": " << curl_easy_strerror(fetched.code);
    EXPECT_EQ(fetched.body, testing::kTlsServerBody) << step.host;
  }

  EXPECT_EQ(server.ConnectionsAccepted(), static_cast<int>(batch.size()));
  std::vector<testing::TlsHandshake> handshakes = server.Handshakes();
  ASSERT_EQ(handshakes.size(), batch.size());
  for (std::size_t i = 0; i < batch.size(); ++i) {
    EXPECT_EQ(handshakes[i].serverName, batch[i].serverName) << "fetch " << i;
    EXPECT_EQ(handshakes[i].resumed, batch[i].resumed) << "fetch " << i << " to " << batch[i].host;
  }
}

// curl files a name it is told where it is into the lookup cache of the
// transfer. Shared, the cache answers the next fetch, which is not told; a
// name under .invalid is never found by a resolver.
TEST(CurlHttpClientRoot, ANameLookedUpForOneFetchServesTheNext) {
  testing::LoopbackServer server([](testing::Connection& c) { testing::SendResponse(c, 200, "found"); });
  Root root(OpenHttpClientRoot(FetchSettings{}));
  ASSERT_NE(root, nullptr);
  const std::string hostPort = "songs.tunelark.invalid:" + std::to_string(server.Port());
  std::unique_ptr<curl_slist, ListCleanup> resolve(curl_slist_append(nullptr, (hostPort + ":127.0.0.1").c_str()));
  ASSERT_NE(resolve, nullptr);
  const std::string address = "http://" + hostPort + "/play/1.htm";

  EXPECT_EQ(FetchThroughRoot(*root, address, resolve.get()).body, "found");
  Fetched again = FetchThroughRoot(*root, address);
  EXPECT_EQ(again.code, CURLE_OK) << curl_easy_strerror(again.code);
  EXPECT_EQ(again.body, "found");
  EXPECT_EQ(server.ConnectionCount(), 2u);
}

}  // namespace
}  // namespace tunelark
