// Serves a body of a given size on loopback, as fast as the socket takes it:
// prints its port, answers REQUESTS requests (default: until killed) and exits.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "loopback_listener.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BYTES [REQUESTS]\n", argv[0]);
    return 2;
  }
  const unsigned long long bytes = std::strtoull(argv[1], nullptr, 10);
  const long requests = argc > 2 ? std::strtol(argv[2], nullptr, 10) : -1;

  const int listener = tunelark::bench::ListenOnLoopback("body_server");
  if (listener < 0) return 1;

  std::string chunk(1 << 20, '\0');
  for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>('a' + i % 26);
  const std::string response = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n"
                               "Content-Length: " + std::to_string(bytes) + "\r\n\r\n";
  tunelark::bench::ServeRequests(listener, requests, [&](int client) {
    bool ok = write(client, response.data(), response.size()) == static_cast<ssize_t>(response.size());
    for (unsigned long long left = bytes; ok && left > 0;) {
      const std::size_t piece = left < chunk.size() ? static_cast<std::size_t>(left) : chunk.size();
      const ssize_t sent = write(client, chunk.data(), piece);
      ok = sent > 0;
      if (ok) left -= static_cast<unsigned long long>(sent);
    }
  });
  return 0;
}
