// Serves the finder's generated play page of a given size on loopback as
// text/html, for the generic finder's whole-run benchmark: prints its port,
// answers REQUESTS requests (default: until killed) and exits.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "finder_page.h"
#include "loopback_listener.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BYTES [REQUESTS]\n", argv[0]);
    return 2;
  }
  const std::string page = tunelark::bench::FinderPage(std::strtoull(argv[1], nullptr, 10));
  const long requests = argc > 2 ? std::strtol(argv[2], nullptr, 10) : -1;

  const int listener = tunelark::bench::ListenOnLoopback("page_server");
  if (listener < 0) return 1;

  const std::string response = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=gbk\r\nContent-Length: " +
                               std::to_string(page.size()) + "\r\n\r\n" + page;
  tunelark::bench::ServeRequests(listener, requests, [&](int client) {
    for (std::size_t sent = 0; sent < response.size();) {
      const ssize_t wrote = write(client, response.data() + sent, response.size() - sent);
      if (wrote <= 0) break;
      sent += static_cast<std::size_t>(wrote);
    }
  });
  return 0;
}
