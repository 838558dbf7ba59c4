#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace tunelark {
namespace {

TEST(ProgressTextTest, ShowsWhatIsKnown) {
  using std::chrono::seconds;
  EXPECT_EQ(ProgressText({"a.mp3", 3 << 20, 12 << 20}, seconds(3)), "a.mp3   25.0%  3.0 MiB of 12.0 MiB  1.0 MiB/s  ETA 0:09");
  EXPECT_EQ(ProgressText({"a.mp3", 500, std::nullopt}, seconds(1)), "a.mp3  500 B  500 B/s");
  EXPECT_EQ(ProgressText({"a.mp3", 0, 100}, seconds(0)), "a.mp3    0.0%  0 B of 100 B");
  EXPECT_EQ(ProgressText({"a.mp3", 1024, 1 << 30}, seconds(1)), "a.mp3    0.0%  1.0 KiB of 1.0 GiB  1.0 KiB/s  ETA 291:16:15");
  // A resume: what the unfinished file held at the start is no speed.
  EXPECT_EQ(ProgressText({"a.mp3", 9 << 20, 12 << 20}, seconds(3), 6 << 20), "a.mp3   75.0%  9.0 MiB of 12.0 MiB  1.0 MiB/s  ETA 0:03");
  EXPECT_EQ(ProgressText({"a.mp3", 6 << 20, 12 << 20}, seconds(3), 6 << 20), "a.mp3   50.0%  6.0 MiB of 12.0 MiB");
}

}  // namespace
}  // namespace tunelark
