// tunelark-cli --download as a user runs it: the built program against the
// loopback fixture sites, whose audio addresses answer with generated songs.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <taglib/fileref.h>

#include "child_process.h"
#include "fixture_site.h"
#include "fixture_song.h"
#include "scratch_folder.h"
#include "site_rows.h"
#include "text/code_page.h"

#ifndef TUNELARK_CLI_PATH
#error "TUNELARK_CLI_PATH must name the built tunelark-cli"
#endif

namespace tunelark {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::ChildResult;
using testing::FileNames;
using testing::ReadBytes;
using testing::FixtureRow;
using testing::FixtureSite;

// The names the titles of three rows give, as a reader writes them.
constexpr const char* kCcc333File = "\xe6\x9e\x81\xe9\x99\x90 DJ \xe5\x97\xa8\xe6\x9b\xb2.mp3";  // 极限 DJ 嗨曲.mp3
constexpr const char* kHcdjFile = "\xe8\xbd\xa6\xe8\xbd\xbd" "DJ \xe9\x87\x8d\xe4\xbd\x8e\xe9\x9f\xb3\xe4\xb8\xb2\xe7\x83\xa7.wma";  // 车载DJ 重低音串烧.wma
constexpr const char* kMixdjFile =
    "MixDJ \xe7\x94\xb5\xe5\xad\x90\xe6\xb7\xb7\xe9\x9f\xb3 \xe7\xb2\xbe\xe9\x80\x89.m4a";  // MixDJ 电子混音 精选.m4a

// Splits at each '\n' and drops anything after the last one: "a\nb" gives {"a"}, and text with no
// newline gives nothing.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

class CliDownloadTest : public ::testing::Test {
 protected:

  ChildResult Cli(std::vector<std::string> arguments) {
    // Clears inherited proxy settings and points http_proxy at the fixture site, so every address
    // the program fetches reaches the loopback server. A run longer than 60 s is cut off.
    ChildResult result =
        testing::RunChild(TUNELARK_CLI_PATH, arguments,
                          testing::EnvironmentWithoutProxies({"http_proxy=" + site_.ProxyUrl()}), {},
                          std::chrono::seconds(60));
    // A timeout fails the test, but the partial result is still returned for the other checks.
    EXPECT_FALSE(result.timedOut);
    return result;
  }

  // The song the fixture serves for a row, as the file must hold it.
  static std::string SongOf(int row) {
    const std::string& download = FixtureSite::Row(row).download;
    // The text after the last dot of the download address picks the song's kind: an address ending
    // in .wma gives a WMA fixture song.
    return testing::FixtureSong(download.substr(download.rfind('.') + 1), testing::kFixtureSongBytes);
  }

  std::size_t RequestsFor(const std::string& address) const {
    // Counts exact matches among every address the site has been asked for since it started or was
    // last cleared.
    const std::vector<std::string> asked = site_.RequestedAddresses();
    return static_cast<std::size_t>(std::count(asked.begin(), asked.end(), address));
  }

  FixtureSite site_;
  testing::ScratchFolder scratch_;
  // Depends on scratch_ being declared above it, so the scratch folder exists before its path is
  // taken.
  const fs::path folder_ = scratch_.Path();
};

TEST_F(CliDownloadTest, SavesEachSongUnderItsTitleAndKeepsTheRecordsClean) {
  // With -g each download address is printed on stdout, and the check below expects them in
  // argument order.
  const ChildResult result = Cli({"-d", "-N", "3", "-P", folder_.string(), "-g", FixtureSite::Row(kCcc333Row).playPage,
                                  FixtureSite::Row(kHcdjRow).playPage, FixtureSite::Row(kMixdjRow).playPage});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.out, FixtureSite::Row(kCcc333Row).download + "\n" + FixtureSite::Row(kHcdjRow).download + "\n" +
                            FixtureSite::Row(kMixdjRow).download + "\n");
  // Exactly one stderr line may mention xxx.mp3, and the test ties it to MixDJ alone.
  EXPECT_THAT(Lines(result.err), ::testing::Contains(HasSubstr("xxx.mp3")).Times(1)) << "MixDJ's notice only";
  EXPECT_THAT(FileNames(folder_), ::testing::UnorderedElementsAre(kCcc333File, kHcdjFile, kMixdjFile));
  EXPECT_TRUE(ReadBytes(folder_ / kCcc333File) == SongOf(kCcc333Row)) << folder_ / kCcc333File;
  EXPECT_TRUE(ReadBytes(folder_ / kHcdjFile) == SongOf(kHcdjRow)) << folder_ / kHcdjFile;
  EXPECT_TRUE(ReadBytes(folder_ / kMixdjFile) == SongOf(kMixdjRow)) << folder_ / kMixdjFile;
  const auto requests = site_.Requests();
  const auto song = std::find_if(requests.begin(), requests.end(), [](const testing::ReceivedRequest& r) {
    return r.Path() == "/2026/12345.mp3";
  });
  ASSERT_NE(song, requests.end());
  // The song request must carry the play page as its Referer.
  EXPECT_EQ(song->Header("Referer"), FixtureSite::Row(kCcc333Row).playPage);
}

TEST_F(CliDownloadTest, TheLabelledRecordAndJsonNameTheFile) {
  const FixtureRow& row = FixtureSite::Row(kCcc333Row);
  const fs::path file = folder_ / kCcc333File;
  const ChildResult labelled = Cli({"-d", "-P", folder_.string(), row.playPage});
  EXPECT_EQ(labelled.exitStatus, 0) << labelled.err;
  // The labelled record ends with the full path of the saved file.
  EXPECT_THAT(labelled.out, EndsWith("\nFile: " + file.string() + "\n"));

  // This run goes into the same folder, so the file is already there: the JSON record still names
  // it and stderr holds only the kept notice.
  const ChildResult json = Cli({"-d", "-j", "-P", folder_.string(), row.playPage});
  EXPECT_EQ(json.exitStatus, 0);
  const auto record = nlohmann::json::parse(json.out);
  EXPECT_EQ(record["file"], file.string());
  EXPECT_EQ(record["download"], row.download);
  EXPECT_EQ(json.err, "tunelark-cli: " + file.string() + " is already there; kept (--force-overwrites replaces it)\n");
}

TEST_F(CliDownloadTest, AWebPageForTheSongFailsTheRunAndSaysWhy) {
  const FixtureRow& row = FixtureSite::Row(kCcc333Row);
  // The download address now answers with HTML. The run must fail with status 1, give a null file
  // in the record and leave no file behind.
  site_.Serve(row.download, "<!DOCTYPE html><html><body>no hot-linking</body></html>");
  const ChildResult result = Cli({"-d", "-j", "-P", folder_.string(), row.playPage});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(nlohmann::json::parse(result.out)["file"], nullptr);
  EXPECT_EQ(result.err, "tunelark-cli: cannot download " + row.download + ": the server sent a web page, not audio\n");
  EXPECT_THAT(FileNames(folder_), IsEmpty());
}

// A host that stops at the same point of every answer and ignores Range:
// the retries end, and the unfinished file keeps what arrived.
TEST_F(CliDownloadTest, AHostThatNeverSendsTheWholeSongEndsTheRetries) {
  const FixtureRow& row = FixtureSite::Row(kCcc333Row);
  constexpr std::size_t kCut = 96 * 1024;
  // Every answer stops after 96 KiB whatever Range asks. With one retry that makes two requests,
  // and the .part file keeps exactly the first 96 KiB.
  site_.CutShort(row.download, kCut);
  const ChildResult result = Cli({"-d", "--retries", "1", "-P", folder_.string(), row.playPage});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_THAT(result.err, HasSubstr("transfer cut short"));
  EXPECT_EQ(RequestsFor(row.download), 2U);
  EXPECT_EQ(ReadBytes(folder_ / (std::string(kCcc333File) + ".part")), SongOf(kCcc333Row).substr(0, kCut));
}

TEST_F(CliDownloadTest, AnExistingFileIsKeptUnlessForced) {
  const FixtureRow& row = FixtureSite::Row(kCcc333Row);
  fs::create_directories(folder_);
  // A file already at the target name must survive untouched, and no request for the song may be
  // made.
  std::ofstream(folder_ / kCcc333File) << "mine";
  const ChildResult kept = Cli({"-d", "-P", folder_.string(), "-g", row.playPage});
  EXPECT_EQ(kept.exitStatus, 0);
  EXPECT_THAT(kept.err, HasSubstr("is already there; kept"));
  EXPECT_EQ(ReadBytes(folder_ / kCcc333File), "mine");
  EXPECT_EQ(RequestsFor(row.download), 0U);

  // With --force-overwrites the song is fetched and replaces the file.
  const ChildResult forced = Cli({"-d", "--force-overwrites", "-P", folder_.string(), "-g", row.playPage});
  EXPECT_EQ(forced.exitStatus, 0) << forced.err;
  EXPECT_TRUE(ReadBytes(folder_ / kCcc333File) == SongOf(kCcc333Row)) << folder_ / kCcc333File;
}

TEST_F(CliDownloadTest, TheArchiveListsWhatWasFetchedAndSkipsItNextTime) {
  const FixtureRow& ccc333 = FixtureSite::Row(kCcc333Row);
  const FixtureRow& hcdj = FixtureSite::Row(kHcdjRow);
  const fs::path archive = folder_ / "archive.txt";
  const std::vector<std::string> first{"-d", "-g", "-P", (folder_ / "songs").string(), "--download-archive",
                                       archive.string(), ccc333.playPage};
  ASSERT_EQ(Cli(first).exitStatus, 0);
  // Each archive line is the site's name, a space and the download address.
  EXPECT_EQ(ReadBytes(archive), "ccc333 " + ccc333.download + "\n");

  // Removing the songs shows that the skip comes from the archive, not from a file already
  // present.
  fs::remove_all(folder_ / "songs");
  site_.ClearRequests();
  const ChildResult again = Cli({"-d", "-g", "-P", (folder_ / "songs").string(), "--download-archive",
                                 archive.string(), ccc333.playPage, hcdj.playPage});
  EXPECT_EQ(again.exitStatus, 0) << again.err;
  EXPECT_EQ(again.err, "tunelark-cli: " + ccc333.download + " is in the download archive; skipped\n");
  EXPECT_EQ(RequestsFor(ccc333.download), 0U);
  EXPECT_EQ(RequestsFor(hcdj.download), 1U);
  EXPECT_THAT(FileNames(folder_ / "songs"), ::testing::ElementsAre(kHcdjFile));
  // Only the newly fetched song is appended to the archive.
  EXPECT_EQ(ReadBytes(archive), "ccc333 " + ccc333.download + "\nhcdj " + hcdj.download + "\n");
}

TEST_F(CliDownloadTest, TheOutputTemplateNamesTheFile) {
  const FixtureRow& row = FixtureSite::Row(kHcdjRow);
  // A %% in the template stands for a literal percent sign.
  const ChildResult result = Cli({"-d", "-g", "-P", folder_.string(), "-o", "%(site)s/%(id)s 100%%.%(ext)s",
                                  row.playPage});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_THAT(FileNames(folder_), ::testing::ElementsAre("hcdj_50505 100%.wma"));
}

TEST_F(CliDownloadTest, UsageErrorsComeBeforeAnyFetch) {
  const std::string page = FixtureSite::Row(kCcc333Row).playPage;
  // Each case is a usage error: exit status 2, nothing on stdout, and no request to the site
  // across all of them.
  const std::vector<std::vector<std::string>> cases = {
      {"-d", "-o", "%(artist)s.%(ext)s", page},
      {"-d", "-o", "%(title).%(ext)s", page},
      {"--no-continue", page},
      {"-d", "--newline", "--no-progress", page},
      {"-d", "--aria2", page},
  };
  for (const auto& arguments : cases) {
    const ChildResult result = Cli(arguments);
    EXPECT_EQ(result.exitStatus, 2) << ::testing::PrintToString(arguments) << result.err;
    EXPECT_THAT(result.out, IsEmpty());
  }
  // An unknown template field is named in the message.
  EXPECT_THAT(Cli({"-d", "-o", "%(artist)s", page}).err, HasSubstr("unknown field 'artist'"));
  EXPECT_TRUE(site_.RequestedAddresses().empty());
}

TEST_F(CliDownloadTest, NewlinePrintsEachUpdateAsALineAndNoTerminalGetsNone) {
  const FixtureRow& row = FixtureSite::Row(kCcc333Row);
  const ChildResult lines = Cli({"-d", "--newline", "-g", "-P", folder_.string(), row.playPage});
  EXPECT_EQ(lines.exitStatus, 0);
  EXPECT_EQ(lines.out, row.download + "\n");
  ASSERT_FALSE(Lines(lines.err).empty());
  // Every progress line starts with the file name, and the last one shows the full 1.0 MiB.
  for (const std::string& line : Lines(lines.err)) EXPECT_THAT(line, ::testing::StartsWith(kCcc333File));
  EXPECT_THAT(Lines(lines.err).back(), HasSubstr("100.0%  1.0 MiB of 1.0 MiB"));
  // With --newline no carriage returns are written, so no line is redrawn in place.
  EXPECT_EQ(lines.err.find('\r'), std::string::npos);

  // Without --newline, and with stderr not a terminal, no progress is printed. The flag
  // --force-overwrites is needed because the first run left the file in place.
  const ChildResult quiet = Cli({"-d", "--force-overwrites", "-g", "-P", folder_.string(), row.playPage});
  EXPECT_EQ(quiet.err, "");
}

TEST_F(CliDownloadTest, EmbedMetadataWritesTheTitleIntoEachKind) {
  const ChildResult result = Cli({"-d", "--embed-metadata", "-g", "-P", folder_.string(),
                                  FixtureSite::Row(kCcc333Row).playPage, FixtureSite::Row(kHcdjRow).playPage,
                                  FixtureSite::Row(kMixdjRow).playPage, FixtureSite::Row(kDj97Row).playPage});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  for (const int row : {kCcc333Row, kHcdjRow, kMixdjRow, kDj97Row}) {
    const std::string title = DisplayUtf8(FixtureSite::Row(row).title);
    const std::string& download = FixtureSite::Row(row).download;
    // The expected name is the displayed title plus the extension of the download address, and
    // TagLib reads the title back as UTF-8.
    const fs::path file = folder_ / (title + download.substr(download.rfind('.')));
    const TagLib::FileRef tags(file.c_str());
    ASSERT_FALSE(tags.isNull()) << file;
    EXPECT_EQ(tags.tag()->title().to8Bit(true), title) << file;
  }
}

}  // namespace
}  // namespace tunelark
