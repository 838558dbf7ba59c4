// Serves a generated play page of a given size on loopback as text/html,
// for the generic finder's whole-run benchmark: prints its port, answers
// REQUESTS requests (default: until killed) and exits. The page is well
// formed, as a browser reads it, and marks its audio only in a script at
// its very end, so that the finder scans all of it and tries every signal.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "loopback_listener.h"

namespace {

std::string FinderPage(std::size_t approximateBytes) {
  // "舞曲" "最新" "中文" in GBK, in lists of links, spans and small scripts.
  static const char* const kGbkWords[] = {"\xCE\xE8\xC7\xFA", "\xD7\xEE\xD0\xC2", "\xD6\xD0\xCE\xC4"};
  std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"gbk\"><title>\xCE\xE8\xC7\xFA</title>"
      "<meta property=\"og:image\" content=\"/cover.jpg\"></head><body>\r\n";
  for (unsigned item = 0; page.size() < approximateBytes; ++item) {
    const std::string words = std::string(kGbkWords[item % 3]) + kGbkWords[(item / 3) % 3];
    page += "<div class=\"list\"><a href=\"/play/" + std::to_string(item) + ".htm\" title=\"" + words + "\">" +
            words + "</a></div>\r\n<li><span class=\"t\">" + words + "</span></li>\r\n";
    if (item % 8 == 0) page += "<script type=\"text/javascript\">var a=1;var b=\"x\";</script>\r\n";
  }
  page += "<script>var righturl=\"http://mp3.example/dj/2026/song.mp3\";</script></body></html>";
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BYTES [REQUESTS]\n", argv[0]);
    return 2;
  }
  const std::string page = FinderPage(std::strtoull(argv[1], nullptr, 10));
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
