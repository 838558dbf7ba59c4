// The download archive's file: a song added rewrites it whole, keeping the
// lines before it as they were, in their order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_folder.h"
#include "song/download_archive.h"

namespace tunelark {
namespace {

using testing::FileNames;
using testing::ReadBytes;
using testing::ScratchFolder;

TEST(DownloadArchiveTest, AddingKeepsTheEarlierLinesAndEndsEveryLine) {
  ScratchFolder scratch;
  std::filesystem::create_directories(scratch.Path());
  const std::filesystem::path file = scratch.Path() / "archive.txt";
  // Another program's line endings, and a last line cut before its end.
  std::ofstream(file, std::ios::binary) << "zz http://b/2.mp3\r\naa http://a/1.mp3";

  DownloadArchive archive;
  ASSERT_EQ(archive.Load(file), std::nullopt);
  EXPECT_TRUE(archive.Contains("aa", "http://a/1.mp3"));
  EXPECT_EQ(archive.Add("mm", "http://m/3 .mp3"), std::nullopt);
  EXPECT_EQ(archive.Add("zz", "http://b/2.mp3"), std::nullopt);

  EXPECT_EQ(ReadBytes(file), "zz http://b/2.mp3\r\naa http://a/1.mp3\nmm http://m/3%20.mp3\n");
  EXPECT_EQ(FileNames(scratch.Path()), std::vector<std::string>{"archive.txt"});
  DownloadArchive again;
  ASSERT_EQ(again.Load(file), std::nullopt);
  EXPECT_TRUE(again.Contains("mm", "http://m/3 .mp3"));
}

TEST(DownloadArchiveTest, AFileThatCannotBeWrittenGivesTheReason) {
  ScratchFolder scratch;
  std::filesystem::create_directories(scratch.Path());
  std::ofstream(scratch.Path() / "file") << "not a folder";
  DownloadArchive archive;
  ASSERT_EQ(archive.Load(scratch.Path() / "file" / "archive.txt"), std::nullopt);
  const std::optional<std::string> failure = archive.Add("aa", "http://a/1.mp3");
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("download archive"), std::string::npos) << *failure;
}

}  // namespace
}  // namespace tunelark
