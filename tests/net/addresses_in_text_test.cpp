// Addresses out of pasted text: share texts, several a line, full-width and
// ASCII punctuation around them, repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/addresses_in_text.h"

namespace tunelark {
namespace {

struct TextCase {
  const char* name;
  std::string text;
  std::vector<std::string> addresses;
  std::size_t duplicates = 0;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class AddressesInTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(AddressesInTextTest, TakesEveryAddressOutOnce) {
  const PastedAddresses pasted = AddressesInText(GetParam().text);
  EXPECT_EQ(pasted.addresses, GetParam().addresses);
  EXPECT_EQ(pasted.duplicates, GetParam().duplicates);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AddressesInTextTest,
    ::testing::Values(
        TextCase{"ShareText", "【夜色迷离】 http://www.92cc.com/dance/20292.html 复制链接到浏览器打开",
                 {"http://www.92cc.com/dance/20292.html"}},
        TextCase{"ShareTextWithoutBlanks", "【夜色迷离】http://www.92cc.com/dance/20292.html复制链接到浏览器打开",
                 {"http://www.92cc.com/dance/20292.html"}},
        TextCase{"OneALineWithCrlf",
                 "http://www.ccc333.com/dj/12345.htm\r\nhttps://www.9ku.com/play/101010.htm\r\n",
                 {"http://www.ccc333.com/dj/12345.htm", "https://www.9ku.com/play/101010.htm"}},
        TextCase{"SeveralOnALine",
                 "http://www.hcdj.com/play/50505.html,http://www.mydj99.com/play/121212.html\thttp://www.dj97.com/dance/1.html",
                 {"http://www.hcdj.com/play/50505.html", "http://www.mydj99.com/play/121212.html",
                  "http://www.dj97.com/dance/1.html"}},
        TextCase{"FullWidthPunctuation",
                 "歌曲（http://www.9ku.com/play/1.htm），另一首：http://www.9ku.com/play/2.htm。“http://www.9ku.com/play/3.htm”",
                 {"http://www.9ku.com/play/1.htm", "http://www.9ku.com/play/2.htm", "http://www.9ku.com/play/3.htm"}},
        TextCase{"GbkBytesEndAnAddressToo", "\xB8\xE8http://www.9ku.com/play/1.htm\xB8\xE8", {"http://www.9ku.com/play/1.htm"}},
        TextCase{"QuotesAndAngleBrackets",
                 R"(<a href="http://www.mixdj.com/play/7.html">x</a> 'http://www.mixdj.com/play/8.html' <http://www.mixdj.com/play/9.html>)",
                 {"http://www.mixdj.com/play/7.html", "http://www.mixdj.com/play/8.html",
                  "http://www.mixdj.com/play/9.html"}},
        TextCase{"SentencePunctuationDropped",
                 "see http://www.9ku.com/play/1.htm. or http://www.9ku.com/play/2.htm, then http://www.9ku.com/play/3.htm?!",
                 {"http://www.9ku.com/play/1.htm", "http://www.9ku.com/play/2.htm", "http://www.9ku.com/play/3.htm"}},
        TextCase{"BracketsKeptOnlyWhenOpenedInside",
                 "(http://www.9ku.com/play/1.htm) [http://www.9ku.com/a_(b)] {http://www.9ku.com/c}.",
                 {"http://www.9ku.com/play/1.htm", "http://www.9ku.com/a_(b)", "http://www.9ku.com/c"}},
        TextCase{"QueryPortAndFragmentStay", "http://www.9ku.com:8080/play.php?id=1&t=2#top",
                 {"http://www.9ku.com:8080/play.php?id=1&t=2#top"}},
        TextCase{"SchemeInAnyCase", "HTTP://WWW.9KU.COM/1.htm HttpS://www.9ku.com/2.htm",
                 {"HTTP://WWW.9KU.COM/1.htm", "HttpS://www.9ku.com/2.htm"}},
        TextCase{"NoHostNoAddress", "http:// and https:/// and http://", {}},
        TextCase{"SchemeGluedToAWordIsNotOne", "xhttp://www.9ku.com/1.htm ftp://www.9ku.com/2.htm", {}},
        TextCase{"AddressInAQueryStaysInside", "http://a.9ku.com/go?to=http://b.9ku.com/1.htm",
                 {"http://a.9ku.com/go?to=http://b.9ku.com/1.htm"}},
        TextCase{"Repeats",
                 "http://www.9ku.com/play/1.htm http://WWW.9ku.com:80/play/1.htm#x HTTP://www.9ku.com/play/1.htm\n"
                 "http://www.9ku.com/play/2.htm http://www.9ku.com/play/1.htm?x",
                 {"http://www.9ku.com/play/1.htm", "http://www.9ku.com/play/2.htm", "http://www.9ku.com/play/1.htm?x"},
                 2},
        TextCase{"NothingToTake", "复制链接到浏览器打开 www.9ku.com/play/1.htm", {}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tunelark
