#include "cli/batch_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tunelark {
namespace {

TEST(ReadBatchAddressesTest, SkipsBlanksAndCommentsAndStripsLineEnds) {
  using namespace std::string_literals;
  std::istringstream list(
      "http://a.ccc333.com/1\r\n"
      "\n"
      "   \t\r\n"
      "# a comment\n"
      "  # an indented comment\n"
      "\thttp://b.ccc333.com/2  \n"
      "http://c.ccc333.com/3\0trailing bytes\n"
      "http://d.ccc333.com/#4"s);
  EXPECT_EQ(ReadBatchAddresses(list),
            (std::vector<std::string>{"http://a.ccc333.com/1", "http://b.ccc333.com/2", "http://c.ccc333.com/3",
                                      "http://d.ccc333.com/#4"}));
}

// A line is read as pasted text: every address it holds, in order, and
// repeats kept, since each line is a record of its own; a line with no
// address stays whole, for the run to say what is wrong with it.
TEST(ReadBatchAddressesTest, TakesTheAddressesOutOfEachLine) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"【夜色迷离】 http://www.92cc.com/dance/20292.html 复制链接到浏览器打开\n",
       {"http://www.92cc.com/dance/20292.html"}},
      {"http://a.9ku.com/1.htm http://b.9ku.com/2.htm,http://c.9ku.com/3.htm\n",
       {"http://a.9ku.com/1.htm", "http://b.9ku.com/2.htm", "http://c.9ku.com/3.htm"}},
      {"（http://a.9ku.com/1.htm）。\nhttp://a.9ku.com/1.htm.\n", {"http://a.9ku.com/1.htm", "http://a.9ku.com/1.htm"}},
      {"# http://a.9ku.com/commented.htm\n  www.9ku.com/play/1.htm  \n", {"www.9ku.com/play/1.htm"}},
  };
  for (const auto& [text, addresses] : cases) {
    std::istringstream list(text);
    EXPECT_EQ(ReadBatchAddresses(list), addresses) << text;
  }
}

}  // namespace
}  // namespace tunelark
