/*
 * Builds the page by appending one block of links, spans and list items per item until the page
 * reaches the asked size, so it overruns that size by up to one block plus the closing script. The
 * three encoded words are paired per item, and the audio address is appended only after the loop.
 */
#include "finder_page.h"

namespace tunelark::bench {

std::string FinderPage(std::size_t approximateBytes) {
  // "舞曲" "最新" "中文" in GBK, in lists of links, spans and small scripts.
  static const char* const kGbkWords[] = {"\xCE\xE8\xC7\xFA", "\xD7\xEE\xD0\xC2", "\xD6\xD0\xCE\xC4"};
  std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"gbk\"><title>\xCE\xE8\xC7\xFA</title>"
      "<meta property=\"og:image\" content=\"/cover.jpg\"></head><body>\r\n";
  for (unsigned item = 0; page.size() < approximateBytes; ++item) {
    // Items cycle through nine pairs: item 5 takes words 5 % 3 = 2 and (5 / 3) % 3 = 1.
    const std::string words = std::string(kGbkWords[item % 3]) + kGbkWords[(item / 3) % 3];
    page += "<div class=\"list\"><a href=\"/play/" + std::to_string(item) + ".htm\" title=\"" + words + "\">" +
            words + "</a></div>\r\n<li><span class=\"t\">" + words + "</span></li>\r\n";
    // Items 0, 8, 16 and so on each get a small script as well.
    if (item % 8 == 0) page += "<script type=\"text/javascript\">var a=1;var b=\"x\";</script>\r\n";
  }
  page += "<script>var righturl=\"http://mp3.example/dj/2026/song.mp3\";</script></body></html>";
  return page;
}

}  // namespace tunelark::bench
