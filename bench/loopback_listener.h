// What the benchmarks' loopback servers share: a listening socket on a port
// the system picks, printed on standard output for the script that starts
// the server, and the loop that takes REQUESTS connections (every one when
// negative), reads each request's head and hands the connection on.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace tunelark::bench {

// The listening socket, its port already printed; -1 (with the reason on
// standard error) when it cannot be had.
inline int ListenOnLoopback(const char* program) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror(program);
    return -1;
  }
  std::printf("%d\n", ntohs(address.sin_port));
  std::fflush(stdout);
  return listener;
}

// Answers `requests` connections with `answer(client)` once each request's
// head has arrived, closing each after, and the listener at the end.
template <class Answer>
void ServeRequests(int listener, long requests, Answer answer) {
  for (long served = 0; requests < 0 || served < requests; ++served) {
    const int client = accept(listener, nullptr, nullptr);
    if (client < 0) continue;
    char request[8192];
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = read(client, request, sizeof request);
      if (got <= 0) break;
      head.append(request, static_cast<std::size_t>(got));
    }
    answer(client);
    close(client);
  }
  close(listener);
}

}  // namespace tunelark::bench
