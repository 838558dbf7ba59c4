#include "cli/batch_input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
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

}  // namespace
}  // namespace tunelark
