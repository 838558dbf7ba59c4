// The order, names, folders and checks of a car stick, worked out before
// anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "car_stick/car_export.h"
#include "car_stick/car_names.h"
#include "car_stick/natural_order.h"
#include "car_stick/stick_check.h"

namespace tunelark {
namespace {

// Checks the in-memory planning of a car stick export before any file is written: natural ordering
// of names, FAT-safe titles, each song's folder and file name, numbering of repeated titles within
// a folder, and classifying file system names with their warnings and space estimates. Each test
// runs table cases or direct calls against these helpers.
TEST(NaturalOrder, SortsNumbersByValue) {
  std::vector<std::string> names{"10 歌.mp3", "2 歌.mp3", "b.mp3", "1.mp3", "A.mp3", "02 歌.mp3", "track9", "track10"};
  // Digit runs compare by value, so "track9" precedes "track10" and "2 歌" precedes "10 歌"; "2" and
  // "02" are equal in value and "2 歌" is expected first.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return NaturalLess(a, b); });
  EXPECT_EQ(names, (std::vector<std::string>{"1.mp3", "2 歌.mp3", "02 歌.mp3", "10 歌.mp3", "A.mp3", "b.mp3",
                                             "track9", "track10"}));
}

TEST(FatSafeTitle, ReplacesRefusedCharactersAndCutsAtFortyCharacters) {
  struct Case {
    std::string title;
    std::string expected;
  } cases[] = {
      {"a/b:c*d?e\"f<g>h|i\\j", "a_b_c_d_e_f_g_h_i_j"},
      {"  .隐藏. ", "隐藏"},
      {"...", "_"},
      {"tab\there", "tab_here"},
      {std::string(45, 'x'), std::string(40, 'x')},
      // Forty characters, not forty bytes: each of these is three bytes.
      {[] { std::string s; for (int i = 0; i < 45; ++i) s += "歌"; return s; }(),
       [] { std::string s; for (int i = 0; i < 40; ++i) s += "歌"; return s; }()},
  };
  // Spaces and dots at both ends are stripped, a title left empty becomes "_", and the cut counts
  // UTF-8 characters, so 45 three-byte characters keep 40 of them.
  for (const Case& c : cases) EXPECT_EQ(FatSafeTitle(c.title), c.expected) << c.title;
}

TEST(PlaceOfSong, NamesAndFoldersFollowTheCount) {
  struct Case {
    std::size_t index, count, folderSize;
    CarNames names;
    std::string folder, name;
  } cases[] = {
      {0, 3, 255, CarNames::Number, "", "001 歌.mp3"},
      {2, 3, 255, CarNames::Title, "", "歌.mp3"},
      {254, 300, 255, CarNames::NumberOnly, "01", "255.mp3"},
      {255, 300, 255, CarNames::NumberOnly, "02", "256.mp3"},
      {255, 255, 255, CarNames::Number, "", "256 歌.mp3"},  // index past count: no folder asked
      {1233, 1234, 100, CarNames::NumberOnly, "13", "1234.mp3"},
  };
  for (const Case& c : cases) {
    // In these cases folders appear only when count exceeds folderSize and are numbered two digits
    // from 01: index 254 of 300 is 255.mp3 in 01, index 255 opens 02, and index 1233 with folders
    // of 100 lands in 13. File numbers take at least three digits.
    const CarPlace place = PlaceOfSong(c.index, c.count, c.folderSize, c.names, "歌");
    EXPECT_EQ(place.folder, c.folder) << c.index;
    EXPECT_EQ(place.name, c.name) << c.index;
    EXPECT_EQ(place.track, static_cast<int>(c.index) + 1);
  }
}

TEST(PlanCarStick, SameTitlesInAFolderGetNumbers) {
  CarSettings settings;
  settings.names = CarNames::Title;
  const std::vector<CarSource> sources{{"a.mp3", "Song"}, {"b.mp3", "song"}, {"c.mp3", "Other"}, {"d.mp3", "SONG"}};
  // Titles compare without case within a folder: the first keeps its name, later ones get (2), (3)
  // in order, and a different title between them does not shift the numbering.
  const auto places = PlanCarStick(sources, settings);
  EXPECT_EQ(places[0].name, "Song.mp3");
  EXPECT_EQ(places[1].name, "song (2).mp3");
  EXPECT_EQ(places[2].name, "Other.mp3");
  EXPECT_EQ(places[3].name, "SONG (3).mp3");
}

TEST(StickCheck, FileSystemsAndTheirWarnings) {
  struct Case {
    std::string name;
    StickFileSystem kind;
    bool warned;
  } cases[] = {
      {"vfat", StickFileSystem::Fat, false},     {"FAT32", StickFileSystem::Fat, false},
      {"fuse.fusefat", StickFileSystem::Fat, false}, {"exfat", StickFileSystem::ExFat, false},
      {"exFAT", StickFileSystem::ExFat, false},  {"NTFS", StickFileSystem::Ntfs, true},
      {"ntfs3", StickFileSystem::Ntfs, true},    {"ext4", StickFileSystem::Other, true},
      {"fuseblk", StickFileSystem::Unknown, false}, {"", StickFileSystem::Unknown, false},
  };
  // Names match without case and FUSE names are recognised; fuseblk and an empty name stay Unknown
  // with no warning, while NTFS and ext4 warn.
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyFileSystem(c.name), c.kind) << c.name;
    EXPECT_EQ(FileSystemWarning(c.name).has_value(), c.warned) << c.name;
  }
  EXPECT_EQ(FileSystemWarning("NTFS"), "这个U盘是 NTFS 格式，很多车机读不了");
}

TEST(StickCheck, SpaceShortfallOnlyWhenKnownAndShort) {
  // An unknown free space never counts as short, and space exactly equal to the need is enough.
  EXPECT_FALSE(SpaceShortfall(100, std::nullopt));
  EXPECT_FALSE(SpaceShortfall(100, 100));
  EXPECT_TRUE(SpaceShortfall(101, 100));
  // Five minutes at 320 kbit/s is 12 MB, whatever the source's size.
  EXPECT_NEAR(static_cast<double>(EstimatedSongBytes(1, 300.0, 320000, false, false)), 12e6, 1e4);
  // With the fourth argument true and no duration, the estimate is the source's size plus 4096
  // bytes.
  EXPECT_EQ(EstimatedSongBytes(5000000, std::nullopt, 320000, true, false), 5000000U + 4096U);
}

}  // namespace
}  // namespace tunelark
