#include "cli/cli_run.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fixture_site.h"
#include "site_rows.h"

namespace tunelark {
namespace {

TEST(RunCliTest, OutputThatCannotBeWrittenIsNoSuccess) {
  for (const std::vector<const char*>& argv :
       {std::vector<const char*>{"tunelark-cli", "--list-sites"}, {"tunelark-cli", "--version"}}) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunCli(static_cast<int>(argv.size()), argv.data(), in, out, err), kExitSomeUnresolved) << argv[1];
    EXPECT_EQ(err.str(), "tunelark-cli: cannot write to standard output\n");
  }
}

// On a terminal the line is redrawn in place with carriage returns, and each
// finished file leaves its last state on a line of its own.
TEST(RunCliTest, ProgressIsDrawnInPlaceOnATerminal) {
  testing::FixtureSite site;
  const testing::ScopedFixtureProxy proxy(site);
  const std::string folder = ::testing::TempDir() + "tunelark-progress-" + std::to_string(::getpid());
  const std::string page = testing::FixtureSite::Row(kCcc333Row).playPage;
  const std::vector<const char*> argv{"tunelark-cli", "-d", "--force-overwrites", "-g", "-P", folder.c_str(), page.c_str()};
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCli(static_cast<int>(argv.size()), argv.data(), in, out, err, true), kExitAllResolved) << err.str();
  EXPECT_EQ(out.str(), testing::FixtureSite::Row(kCcc333Row).download + "\n");
  const std::string drawn = err.str();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), '\r');
  EXPECT_EQ(drawn.back(), '\n');
  EXPECT_NE(drawn.find("100.0%"), std::string::npos);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), '\n'), 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tunelark
