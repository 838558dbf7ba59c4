// The part file's three openings over a file that holds bytes already and
// over none, and an opening the system refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/part_file.h"
#include "scratch_folder.h"

namespace tunelark {
namespace {

using testing::ReadBytes;
using testing::ScratchFolder;

// One opening mode. Before is the file's content before opening (empty means no file), and after
// is the expected content once "a" and then "b" are written.
struct OpeningCase {
  const char* name;
  PartOpening opening;
  std::optional<std::string> before;  // nothing: no file yet
  std::string after;                  // once "ab" is written
};

class PartFileOpeningTest : public ::testing::TestWithParam<OpeningCase> {
 protected:
  ScratchFolder scratch_;
};

TEST_P(PartFileOpeningTest, WritesWhereTheOpeningSays) {
  std::filesystem::create_directories(scratch_.Path());
  const std::filesystem::path file = scratch_.Path() / "song.mp3.part";
  // When before is empty, no file is made, so the opening itself has to create it.
  if (GetParam().before) std::ofstream(file, std::ios::binary) << *GetParam().before;

  PartFile part;
  // Open gives nothing on success and a message on failure.
  ASSERT_EQ(part.Open(file, GetParam().opening), std::nullopt);
  EXPECT_TRUE(part.IsOpen());
  EXPECT_EQ(part.Write("a"), std::nullopt);
  EXPECT_EQ(part.Write("b"), std::nullopt);
  // The bytes are read only after Close, so the check sees what was really written through.
  EXPECT_EQ(part.Close(), std::nullopt);
  EXPECT_FALSE(part.IsOpen());
  EXPECT_EQ(ReadBytes(file), GetParam().after);
}

// Worked through over "0123456789": AtEnd appends, giving "0123456789ab". Emptied truncates first,
// giving "ab". OverStart writes from offset 0 and overwrites only "01", giving "ab23456789". With
// no file, all three make one holding "ab".
INSTANTIATE_TEST_SUITE_P(
    Openings, PartFileOpeningTest,
    ::testing::Values(OpeningCase{"AtEndContinues", PartOpening::AtEnd, "0123456789", "0123456789ab"},
                      OpeningCase{"EmptiedDropsWhatWasThere", PartOpening::Emptied, "0123456789", "ab"},
                      OpeningCase{"OverStartKeepsWhatLiesFurtherOn", PartOpening::OverStart, "0123456789",
                                  "ab23456789"},
                      OpeningCase{"AtEndMakesTheFile", PartOpening::AtEnd, std::nullopt, "ab"},
                      OpeningCase{"EmptiedMakesTheFile", PartOpening::Emptied, std::nullopt, "ab"},
                      OpeningCase{"OverStartMakesTheFile", PartOpening::OverStart, std::nullopt, "ab"}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

TEST(PartFileTest, AFileThatCannotBeMadeFailsNamingIt) {
  ScratchFolder scratch;
  PartFile part;
  // The "missing" folder does not exist and Open does not create it. The open fails with a message
  // naming the file, and the part stays closed.
  const std::optional<std::string> failure = part.Open(scratch.Path() / "missing" / "song.part", PartOpening::AtEnd);
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("song.part"), std::string::npos) << *failure;
  EXPECT_FALSE(part.IsOpen());
}

}  // namespace
}  // namespace tunelark
