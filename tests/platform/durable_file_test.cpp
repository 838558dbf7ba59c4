// The durable file steps: a write replaces the file whole or leaves it as
// it was, never a FILE.new behind; a commit and a set-aside move files in
// one step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/durable_file.h"
#include "scratch_folder.h"

namespace tunelark {
namespace {

namespace fs = std::filesystem;
using testing::FileNames;
using testing::ReadBytes;
using testing::ScratchFolder;

// Makes the parent folders first, so a case can put a file below folders that do not exist yet;
// the stream is binary, so the bytes land unchanged.
void Put(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// One row of the write table: where the file goes, what the folder holds before the write, whether
// the write must report a failure, and what must be there afterwards.
struct WriteCase {
  const char* name;
  const char* file;                       // below the scratch folder
  // Runs after the scratch folder exists, so it can put files or folders into it.
  std::function<void(const fs::path&)> before;  // given the scratch folder
  bool fails;
  // What the folder of the file holds afterwards, and the file's bytes
  // when it is a file.
  std::vector<std::string> names;
  // When empty, the file's bytes are not checked, as in the cases where the path is a folder or
  // was never made.
  std::optional<std::string> bytes;
};

class WriteFileAtomicallyTest : public ::testing::TestWithParam<WriteCase> {
 protected:
  ScratchFolder scratch_;
};

TEST_P(WriteFileAtomicallyTest, ReplacesTheFileWholeOrLeavesItAsItWas) {
  const WriteCase& c = GetParam();
  // The scratch folder must exist before the setup step, because the empty setups make nothing and
  // some cases expect only the folders below it to be missing.
  fs::create_directories(scratch_.Path());
  c.before(scratch_.Path());
  const fs::path file = scratch_.Path() / c.file;

  // A Failure that holds a value means the write failed; the streamed value_or text shows the
  // reason when the expectation does not hold.
  const Failure failure = WriteFileAtomically(file, "new");

  EXPECT_EQ(failure.has_value(), c.fails) << failure.value_or("");
  // The listing is compared in full, so a FILE.new left behind shows up as an extra name; for
  // example, the failing-rename case expects only "list.json".
  EXPECT_EQ(FileNames(file.parent_path()), c.names);
  if (c.bytes) {
    EXPECT_EQ(ReadBytes(file), *c.bytes);
  }
}

// A longer old file must come out exactly "new", with no tail of the old bytes left. In the last
// case "file" is a regular file, so its folder cannot be made and the listing of that path must be
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteFileAtomicallyTest,
    ::testing::Values(
        WriteCase{"ALongerFileIsReplacedWhole", "list.json",
                  [](const fs::path& s) { Put(s / "list.json", "the old list, longer than the new"); }, false,
                  {"list.json"}, "new"},
        WriteCase{"AMissingFileIsMade", "list.json", [](const fs::path&) {}, false, {"list.json"}, "new"},
        WriteCase{"MissingFoldersAreMade", "state/tunelark/list.json", [](const fs::path&) {}, false,
                  {"list.json"}, "new"},
        // A folder in the file's place cannot be renamed over.
        WriteCase{"AFailingRenameLeavesTheOldOneAndNoTemporary", "list.json",
                  [](const fs::path& s) { Put(s / "list.json" / "kept", "kept"); }, true, {"list.json"},
                  std::nullopt},
        // Whatever holds FILE.new is not the program's to remove.
        WriteCase{"AnUnwritableTemporaryLeavesTheOldFile", "list.json",
                  [](const fs::path& s) {
                    Put(s / "list.json", "old");
                    // A folder stands where the temporary file would go, so the write cannot open
                    // it. Both names remain afterwards because the write does not remove that
                    // folder.
                    fs::create_directories(s / "list.json.new");
                  },
                  true, {"list.json", "list.json.new"}, "old"},
        WriteCase{"AFolderThatCannotBeMadeFails", "file/list.json",
                  [](const fs::path& s) { Put(s / "file", "a file"); }, true, {}, std::nullopt}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// A folder stands in the file's place. The write must fail, and what that folder holds must be
// left untouched.
TEST(DurableFileTest, AFailingRenameKeepsWhatTheFolderInThePlaceHolds) {
  ScratchFolder scratch;
  Put(scratch.Path() / "list.json" / "kept", "kept");
  // EXPECT_TRUE on the Failure holds only when it carries a message, that is, when the write
  // failed.
  EXPECT_TRUE(WriteFileAtomically(scratch.Path() / "list.json", "new"));
  EXPECT_EQ(ReadBytes(scratch.Path() / "list.json" / "kept"), "kept");
}

// Commit moves the part file over an existing file. Afterwards only the target's name is left, and
// its size is 10, the length of "whole song".
TEST(DurableFileTest, CommitPutsTheFileInPlaceOfTheOldOne) {
  ScratchFolder scratch;
  Put(scratch.Path() / "song.mp3.part", "whole song");
  Put(scratch.Path() / "song.mp3", "earlier song");
  EXPECT_EQ(CommitFile(scratch.Path() / "song.mp3.part", scratch.Path() / "song.mp3"), std::nullopt);
  EXPECT_EQ(FileNames(scratch.Path()), std::vector<std::string>{"song.mp3"});
  EXPECT_EQ(ReadBytes(scratch.Path() / "song.mp3"), "whole song");
  EXPECT_EQ(FileSize(scratch.Path() / "song.mp3"), 10U);

  // A commit from a missing source fails and names that source in its message; the earlier
  // committed bytes stay in place.
  const Failure missing = CommitFile(scratch.Path() / "gone.part", scratch.Path() / "song.mp3");
  ASSERT_TRUE(missing);
  EXPECT_NE(missing->find("gone.part"), std::string::npos) << *missing;
  EXPECT_EQ(ReadBytes(scratch.Path() / "song.mp3"), "whole song");
}

// FileSize gives nothing for a folder and for a missing path, not just for unreadable files.
TEST(DurableFileTest, FileSizeIsOnlyARegularFiles) {
  ScratchFolder scratch;
  fs::create_directories(scratch.Path());
  EXPECT_EQ(FileSize(scratch.Path()), std::nullopt);
  EXPECT_EQ(FileSize(scratch.Path() / "missing"), std::nullopt);
}

// SetAside renames FILE to FILE.bad, overwrites the older "older" copy, and returns the new path.
TEST(DurableFileTest, SetAsideReplacesAnOlderBadFileAndGivesItsPath) {
  ScratchFolder scratch;
  const fs::path file = scratch.Path() / "settings.ini";
  Put(file, "unreadable");
  Put(scratch.Path() / "settings.ini.bad", "older");

  EXPECT_EQ(SetAside(file), fs::path(scratch.Path() / "settings.ini.bad"));
  EXPECT_EQ(FileNames(scratch.Path()), std::vector<std::string>{"settings.ini.bad"});
  EXPECT_EQ(ReadBytes(scratch.Path() / "settings.ini.bad"), "unreadable");
  // The file was already moved aside, so a second call finds nothing to move and gives nothing.
  EXPECT_EQ(SetAside(file), std::nullopt);
}

TEST(DurableFileTest, ReadWholeFileGivesEveryByteOrNothing) {
  ScratchFolder scratch;
  // The explicit length of 6 keeps the embedded NUL; built from a plain char pointer, the string
  // would end after "a". The CR LF and the high byte check that no text-mode translation happens.
  const std::string bytes("a\0b\r\n\xFF", 6);
  Put(scratch.Path() / "f", bytes);
  EXPECT_EQ(ReadWholeFile(scratch.Path() / "f"), bytes);
  EXPECT_EQ(ReadWholeFile(scratch.Path() / "missing"), std::nullopt);
}

}  // namespace
}  // namespace tunelark
