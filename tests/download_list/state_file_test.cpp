// The state file: every song's facts and state come back as written; a
// damaged file, or one from a newer version, is set aside with one notice.
#include <gtest/gtest.h>

#include <fstream>

#include "download_list/state_file.h"
#include "scratch_folder.h"

namespace tunelark {
namespace {

using testing::FileNames;
using testing::ReadBytes;
using testing::ScratchFolder;

// The fixture gives every test a state file path inside its scratch folder, and SetUp creates that
// folder so that both Write and SaveStateFile have somewhere to put the file.
class StateFileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(scratch_.Path()); }
  // Write puts raw bytes where the state file goes, so a test can hand LoadStateFile files that
  // SaveStateFile would never produce; binary mode keeps the bytes exact, and the temporary stream
  // closes at the end of the statement, so the file is complete before the next call reads it.
  void Write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }

  ScratchFolder scratch_;
  // This works only because scratch_ is declared first, since members are initialised in
  // declaration order; swapping the two lines would read scratch_ before it exists.
  std::filesystem::path file_ = scratch_.Path() / kStateFileName;
};

TEST_F(StateFileTest, EverySongComesBackAsWritten) {
  std::vector<Song> songs;
  // One song per state, eight in all, so every state name must survive the round trip; each page
  // address is built from StateName, which keeps the eight pages distinct.
  for (const SongState state : {SongState::Queued, SongState::Resolving, SongState::Downloading, SongState::Paused,
                                SongState::Done, SongState::Failed, SongState::Skipped, SongState::Converting}) {
    Song song;
    song.playPage = "http://www.ccc333.com/dj/" + std::string(StateName(state)) + ".htm";
    song.siteKey = "ccc333";
    song.state = state;
    songs.push_back(song);
  }
  // Index 2 is the Downloading song, and it carries every optional fact: non-ASCII text and paths,
  // byte counts above 2^32 that would be cut by any 32-bit field, and two notices, one of them
  // with an empty title.
  Song& full = songs[2];
  full.title = "极限 DJ 嗨曲";
  full.audioAddress = "http://mp3.ccc333.com/2026/12345.mp3";
  full.folder = scratch_.Path() / "音乐";
  full.chosenName = "我的.mp3";
  full.file = full.folder / "极限 DJ 嗨曲.mp3";
  full.bytes = 123456789012;
  full.total = 223456789012;
  full.notices = {{"直接复制到迅雷下载文件名修改为xxx.mp3即可", "只提示一次"}, {"plain", ""}};
  full.again = true;
  // Index 5 is the Failed song and index 7 the Converting one; every other song keeps the default
  // values of these fields, so defaults are checked too.
  songs[5].reason = "the server answered with status 404";
  songs[7].format = SongFormat::Mp3;
  songs[7].downloaded = true;

  // SaveStateFile returns a failure text only when saving fails, so an empty optional means
  // success.
  ASSERT_FALSE(SaveStateFile(file_, songs));
  // After a successful save the folder holds the state file alone, and any helper file the save
  // used must be gone.
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{std::string(kStateFileName)});
  const RestoredList restored = LoadStateFile(file_);
  ASSERT_FALSE(restored.notice) << *restored.notice;
  ASSERT_EQ(restored.songs.size(), songs.size());
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const Song& a = songs[i];
    const Song& b = restored.songs[i];
    EXPECT_EQ(b.playPage, a.playPage);
    EXPECT_EQ(b.state, a.state) << StateName(a.state);
    EXPECT_EQ(b.siteKey, a.siteKey);
    EXPECT_EQ(b.title, a.title);
    EXPECT_EQ(b.audioAddress, a.audioAddress);
    EXPECT_EQ(b.folder, a.folder);
    EXPECT_EQ(b.chosenName, a.chosenName);
    EXPECT_EQ(b.file, a.file);
    EXPECT_EQ(b.reason, a.reason);
    EXPECT_EQ(b.bytes, a.bytes);
    EXPECT_EQ(b.total, a.total);
    EXPECT_EQ(b.again, a.again);
    EXPECT_EQ(b.format, a.format);
    EXPECT_EQ(b.downloaded, a.downloaded);
    ASSERT_EQ(b.notices.size(), a.notices.size());
    for (std::size_t n = 0; n < a.notices.size(); ++n) {
      EXPECT_EQ(b.notices[n].text, a.notices[n].text);
      EXPECT_EQ(b.notices[n].title, a.notices[n].title);
    }
  }
}

// A song's format of a newer version leaves it to the list's setting rather
// than costing the whole list.
TEST_F(StateFileTest, AnUnknownFormatLeavesTheSongToTheListsSetting) {
  // Version 1 is understood, but "opus" names no SongFormat; the song still loads with its format
  // unset, and no notice is raised.
  Write(R"({"version":1,"songs":[{"page":"http://www.ccc333.com/dj/1.htm","state":"queued","format":"opus"}]})");
  const RestoredList restored = LoadStateFile(file_);
  ASSERT_FALSE(restored.notice) << *restored.notice;
  ASSERT_EQ(restored.songs.size(), 1U);
  EXPECT_FALSE(restored.songs[0].format);
}

// Bytes of a page that are no UTF-8 travel escaped, as a request sends them.
TEST_F(StateFileTest, AnAddressWithPageBytesIsKeptAsTheWireHasIt) {
  // The saved song has only a page, an address and a reason; every other field keeps its default
  // value.
  Song song;
  song.playPage = "http://www.9ku.com/play/1.htm";
  song.audioAddress = "http://mp3.9ku.com/\xB8\xE8 1.mp3";
  song.reason = "bad \xFF byte";
  ASSERT_FALSE(SaveStateFile(file_, {song}));
  const RestoredList restored = LoadStateFile(file_);
  ASSERT_EQ(restored.songs.size(), 1U);
  // The bytes that are not valid UTF-8 are percent-escaped, and the space becomes %20 along with
  // them.
  EXPECT_EQ(restored.songs[0].audioAddress, "http://mp3.9ku.com/%B8%E8%201.mp3");
  // In the reason, which is not an address, the stray byte comes back as the UTF-8 replacement
  // character rather than escaped.
  EXPECT_EQ(restored.songs[0].reason, "bad \xEF\xBF\xBD byte");
}

// A missing file is an ordinary first start: the list is empty and nothing is reported.
TEST_F(StateFileTest, NoFileIsAnEmptyListWithoutANotice) {
  const RestoredList restored = LoadStateFile(file_);
  EXPECT_TRUE(restored.songs.empty());
  EXPECT_FALSE(restored.notice);
}

// name labels the case in test output, bytes is written as the state file, and why is a piece of
// text the notice must contain.
struct DamageCase {
  const char* name;
  std::string bytes;
  std::string why;
};

// This makes gtest print only the case name, not the raw and possibly binary file bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class UnusableStateFile : public StateFileTest, public ::testing::WithParamInterface<DamageCase> {};

// For each damaged file, the file must be renamed to downloads.json.bad with its bytes unchanged,
// and the notice must give both the reason and that name. A second load then finds no state file
// and stays silent, so the set-aside file is not reported twice.
TEST_P(UnusableStateFile, IsMovedAsideWithOneNoticeAndTheListStartsEmpty) {
  Write(GetParam().bytes);
  const RestoredList restored = LoadStateFile(file_);
  EXPECT_TRUE(restored.songs.empty());
  ASSERT_TRUE(restored.notice);
  EXPECT_NE(restored.notice->find(GetParam().why), std::string::npos) << *restored.notice;
  EXPECT_NE(restored.notice->find("downloads.json.bad"), std::string::npos) << *restored.notice;
  EXPECT_EQ(FileNames(scratch_.Path()), std::vector<std::string>{"downloads.json.bad"});
  EXPECT_EQ(ReadBytes(scratch_.Path() / "downloads.json.bad"), GetParam().bytes);
  // Started again, the list is empty and quiet.
  EXPECT_FALSE(LoadStateFile(file_).notice);
}

// A minimal song that is valid on its own, so each case below fails for exactly one reason.
const std::string kSong = R"({"page":"http://www.ccc333.com/dj/1.htm","state":"queued"})";

// The cases: a truncated array, binary garbage, version 2, a missing version, an unknown state
// name, and a negative byte count. The last lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableStateFile,
    ::testing::Values(DamageCase{"CutShort", R"({"version":1,"songs":[)" + kSong, "not a download list"},
                      DamageCase{"NotJson", "\x00\x01garbage", "not a download list"},
                      DamageCase{"NewerVersion", R"({"version":2,"songs":[)" + kSong + "]}", "newer version"},
                      DamageCase{"NoVersion", R"({"songs":[]})", "no format version"},
                      DamageCase{"UnknownState",
                                 R"({"version":1,"songs":[{"page":"http://www.ccc333.com/dj/1.htm","state":"lost"}]})",
                                 "damaged"},
                      DamageCase{"WrongType",
                                 R"({"version":1,"songs":[{"page":"http://www.ccc333.com/dj/1.htm","state":"queued","bytes":-5}]})",
                                 "damaged"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// An empty list is saved first so that there is an old file to protect. A non-empty folder named
// downloads.json.new then blocks that name, so the second save fails with its message and the old
// file's bytes stay exactly as they were.
TEST_F(StateFileTest, AFailedWriteLeavesTheOldFile) {
  ASSERT_FALSE(SaveStateFile(file_, {}));
  const std::string before = ReadBytes(file_);
  std::filesystem::create_directories(scratch_.Path() / "downloads.json.new" / "in the way");
  Song song;
  song.playPage = "http://a.9ku.com/1";
  const std::optional<std::string> failure = SaveStateFile(file_, {song});
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("cannot save the download list"), std::string::npos);
  EXPECT_EQ(ReadBytes(file_), before);
}

}  // namespace
}  // namespace tunelark
