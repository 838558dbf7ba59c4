// The finder's answer for each page of a stream, for a reference parser to
// hold it to: pages come on standard input as "LENGTH\n" and that many
// bytes, and each gives one line "SIGNAL\tADDRESS\tTITLE" ("-" for no
// signal; tabs and line breaks in the title as blanks). Each page is also
// fed in pieces of several sizes; where that gives another answer, the line
// says "CUT PIECE" instead.
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "resolver/generic/generic_finder.h"

namespace {

using namespace tunelark;

constexpr std::string_view kPageAddress = "http://music.example.com/play/7.html";

std::string Answer(const GenericFind& find) {
  std::string title = find.title;
  for (char& c : title) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return std::string(find.signal ? SignalName(*find.signal) : "-") + '\t' + find.audioAddress + '\t' + title;
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string header;
  while (std::getline(std::cin, header)) {
    const std::size_t length = std::stoul(header);
    std::string page(length, '\0');
    std::cin.read(page.data(), static_cast<std::streamsize>(length));
    const std::string whole = Answer(FindAudioInPage(kPageAddress, "text/html", page));
    std::string line = whole;
    for (const std::size_t piece : {1, 2, 5, 64, 333}) {
      PageFinder finder;
      for (std::size_t at = 0; at < page.size(); at += piece) finder.Feed(std::string_view(page).substr(at, piece));
      if (Answer(finder.Finish(kPageAddress, "text/html")) != whole) {
        line = "CUT " + std::to_string(piece);
        break;
      }
    }
    std::cout << line << '\n';
  }
  return 0;
}
