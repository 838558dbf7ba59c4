// A host that refuses the first connection and listens by the time of the
// retry: the retry gets the page. The socket starts listening from the
// report of the refused try, so the test does not race the retry's pause.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "fetch_reports.h"
#include "net/fetch.h"

namespace tunelark {
namespace {

// A socket bound to a loopback port but not yet listening: connections to
// it are refused until Listen(), after which it answers one request.
class LateListener {
 public:
  LateListener() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "no loopback socket";
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~LateListener() {
    if (server_.joinable()) {
      ::shutdown(socket_, SHUT_RDWR);
      server_.join();
    }
    ::close(socket_);
  }

  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/page.htm"; }

  void Listen() {
    ASSERT_EQ(::listen(socket_, 4), 0);
    server_ = std::thread([this] {
      const int connection = ::accept(socket_, nullptr, nullptr);
      if (connection < 0) return;
      char head[4096];
      (void)::recv(connection, head, sizeof head, 0);
      const std::string response = "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nlate";
      (void)::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
      ::close(connection);
    });
  }

 private:
  int socket_ = -1;
  int port_ = 0;
  std::thread server_;
};

TEST(FetchRetry, ARefusedConnectionIsTriedAgain) {
  LateListener host;
  testing::ScopedFetchSettings retrying(testing::WithRetries(2));
  testing::RecordedFetches fetches;
  fetches.onReport = [&](const testing::SeenFetch& seen) {
    if (seen.attempt == 1 && seen.failure == "connection refused") host.Listen();
  };
  EXPECT_EQ(FetchBytes(host.Address()), "late");
  ASSERT_EQ(fetches.seen.size(), 2u);
  EXPECT_EQ(fetches.seen[0].failure, "connection refused");
  EXPECT_TRUE(fetches.seen[0].willRetry);
  EXPECT_EQ(fetches.seen[1].status, 200);
}

}  // namespace
}  // namespace tunelark
