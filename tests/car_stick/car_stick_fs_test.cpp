// The export onto real filesystems mounted through FUSE: FAT32 (fusefat,
// ASCII names only) and exFAT (exfat-fuse, Chinese names). After
// unmounting, each folder's directory entries are read from the image
// itself and must be in play order; the filesystem checkers find the
// images clean and the songs are checked by ffprobe, ffmpeg and mp3val.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exfat_entries.h"
#include "made_audio.h"

namespace tunelark {
namespace {

namespace fs = std::filesystem;

// Exports generated songs with the built command-line program onto disk images formatted FAT32 or
// exFAT and mounted through FUSE, then unmounts and reads each image directly with mtools or a raw
// exFAT entry reader, so the order checked is that of directory entries on the image. StickTest
// makes a scratch folder per test, creates songs with ffmpeg at distinct pitches, mounts the
// image, and in TearDown unmounts before removing everything. Every external tool runs through
// Shelled, which merges standard error into the captured output. Tests are skipped when FUSE or a
// tool is missing.
struct Shell {
  int status = -1;
  std::string out;
};

// Runs a command line through the shell, its standard error with its output.
Shell Shelled(const std::string& command) {
  // status stays -1 when the pipe cannot be opened and when the command does not exit normally,
  // such as when a signal ends it.
  Shell result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.out.append(buffer.data(), read);
  // pclose waits for the command and returns its wait status, decoded below into an exit code.
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Single quotes keep spaces and Chinese characters in a path as one shell word.
std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// command -v exits 0 only when the shell can find the program.
bool Have(const char* program) { return Shelled(std::string("command -v ") + program).status == 0; }

// Splits on newlines without keeping them; a trailing newline adds no empty line, while blank
// lines inside the text are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A scratch folder with source songs made by ffmpeg and a stick image.
class StickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists("/dev/fuse")) GTEST_SKIP() << "FUSE is not available (/dev/fuse is missing)";
    if (!testing::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    for (const char* program : {"mkfs.fat", "fusefat", "fsck.fat", "mdir", "mcopy", "mkfs.exfat", "fsck.exfat",
                                "mount.exfat-fuse", "losetup", "fusermount", "mp3val"}) {
      if (!Have(program)) GTEST_SKIP() << program << " is not installed (scripts/install-deps test)";
    }
    // The folder carries the process id and the test's name, so tests running side by side never
    // share an image or mount point.
    folder_ = fs::temp_directory_path() / ("car-stick-fs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first removes anything a previous run with the same name left behind.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "songs");
    fs::create_directories(folder_ / "mnt");
  }
  void TearDown() override {
    // Unmounting comes first so remove_all does not walk into the mounted stick.
    Unmount();
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // A song of `seconds` made by ffmpeg with the encoding arguments.
  fs::path Song(const std::string& name, double seconds, const std::vector<std::string>& encoding) {
    // Each song is a sine at 300 Hz plus 50 Hz per song made before it, so no two songs carry the
    // same audio.
    const fs::path file = folder_ / "songs" / name;
    std::vector<std::string> arguments{"-f", "lavfi", "-i",
                                       "sine=frequency=" + std::to_string(300 + 50 * songs_++) +
                                           ":duration=" + std::to_string(seconds)};
    arguments.insert(arguments.end(), encoding.begin(), encoding.end());
    arguments.push_back(file.string());
    // RunFfmpeg returns false on success, so the expectation is on false.
    EXPECT_FALSE(testing::RunFfmpeg(arguments));
    return file;
  }

  bool MountFat() {
    image_ = folder_ / "stick.img";
    // mkfs.fat -C creates the image file itself with the given block count and formats it FAT32.
    if (Shelled("mkfs.fat -F 32 -C " + Quoted(image_) + " 40000").status != 0) return false;
    // mounted_ records success so Unmount only calls fusermount when there is something to
    // unmount.
    mounted_ = Shelled("fusefat -o rw+ " + Quoted(image_) + " " + Quoted(folder_ / "mnt")).status == 0;
    return mounted_;
  }
  bool MountExfat(const std::string& size = "64M") {
    image_ = folder_ / "stick.img";
    if (Shelled("truncate -s " + size + " " + Quoted(image_) + " && mkfs.exfat " + Quoted(image_)).status != 0) return false;
    // losetup -f --show attaches the image to the first free loop device and prints its name; the
    // first output line is kept in loop_ for detaching.
    const Shell loop = Shelled("losetup -f --show " + Quoted(image_));
    if (loop.status != 0) return false;
    loop_ = Lines(loop.out).front();
    mounted_ = Shelled("mount.exfat-fuse " + loop_ + " " + Quoted(folder_ / "mnt")).status == 0;
    return mounted_;
  }
  // Each step is guarded by recorded state that is cleared afterwards, so a test's own Unmount
  // followed by TearDown's does no work twice.
  void Unmount() {
    if (mounted_) Shelled("fusermount -u " + Quoted(folder_ / "mnt"));
    mounted_ = false;
    if (!loop_.empty()) Shelled("losetup -d " + loop_);
    loop_.clear();
  }

  Shell Export(const std::string& options) {
    // TUNELARK_CLI_PATH names the built program; the mount point is the stick and the test's
    // options follow it.
    return Shelled(std::string(TUNELARK_CLI_PATH) + " --car-stick " + Quoted(folder_ / "mnt") + " " + options);
  }

  // The long names of a FAT folder in the order of its entries.
  std::vector<std::string> FatEntries(const std::string& path) {
    std::vector<std::string> names;
    // mdir -b prints one full path per line, folders ending in a slash; only lines under this
    // folder's prefix ("::/" for the root, "::/01/" otherwise) are kept, cut to the bare name, in
    // image entry order.
    const std::string prefix = "::" + path + (path == "/" ? "" : "/");
    for (std::string line : Lines(Shelled("mdir -b -i " + Quoted(image_) + " ::" + path).out)) {
      if (!line.empty() && line.back() == '/') line.pop_back();  // a folder
      if (line.rfind(prefix, 0) == 0) names.push_back(line.substr(prefix.size()));
    }
    return names;
  }
  fs::path FatCopy(const std::string& path) {
    const fs::path out = folder_ / fs::path(path).filename();
    // The copy lands in the scratch folder under its bare file name, so copies with the same name
    // replace one another; -n overwrites without asking.
    EXPECT_EQ(Shelled("mcopy -n -i " + Quoted(image_) + " ::" + path + " " + Quoted(out)).status, 0);
    return out;
  }

  fs::path folder_;
  fs::path image_;
  // The loop device holding an exFAT image; empty when none is attached.
  std::string loop_;
  bool mounted_ = false;
  // Counts songs made, setting each one's pitch.
  int songs_ = 0;
};

// Stereo 44.1 kHz MP3 at 192 kbit/s and reduced volume; the tests expect songs like this copied as
// they are, while the WMA and 48 kHz mono FLAC are encoded.
const std::vector<std::string> kCbrMp3{"-ac", "2", "-ar", "44100", "-c:a", "libmp3lame", "-b:a", "192k",
                                       "-af", "volume=0.3"};
const std::vector<std::string> kWma{"-ac", "2", "-c:a", "wmav2", "-b:a", "128k"};
const std::vector<std::string> kFlac48k{"-ac", "1", "-ar", "48000"};

TEST_F(StickTest, Fat32GetsFoldersInPlayOrderAndSongsHeadUnitsPlay) {
  Song("1 copied.mp3", 6, kCbrMp3);
  Song("2 wma.wma", 6, kWma);
  Song("10 flac.flac", 6, kFlac48k);
  Song("3 wma.wma", 6, kWma);
  Song("20 more.mp3", 6, kCbrMp3);
  ASSERT_TRUE(MountFat()) << "fusefat could not mount the image";
  // A folder size of 3 splits the five songs into folders 01 (three) and 02 (two).
  const Shell run = Export("--car-names number-only --car-folder-size 3 -j " + Quoted(folder_ / "songs"));
  ASSERT_EQ(run.status, 0) << run.out;
  // Unmounting before mtools reads the image leaves it holding everything the export wrote.
  Unmount();

  EXPECT_EQ(FatEntries("/"), (std::vector<std::string>{"01", "02"}));
  EXPECT_EQ(FatEntries("/01"), (std::vector<std::string>{"001.mp3", "002.mp3", "003.mp3"}));
  EXPECT_EQ(FatEntries("/02"), (std::vector<std::string>{"004.mp3", "005.mp3"}));
  const Shell check = Shelled("fsck.fat -n " + Quoted(image_));
  EXPECT_EQ(check.status, 0) << check.out;

  // 1 and 20 are copied, 2, 3 and 10 (10 after 3 in natural order) encoded.
  const std::vector<std::pair<std::string, bool>> songs{
      {"/01/001.mp3", false}, {"/01/002.mp3", true}, {"/01/003.mp3", true}, {"/02/004.mp3", true},
      {"/02/005.mp3", false}};
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const fs::path song = FatCopy(songs[i].first);
    const Shell valid = Shelled("mp3val " + Quoted(song));
    EXPECT_EQ(valid.out.find("WARNING"), std::string::npos) << valid.out;
    const auto probe = testing::Probe(song);
    const auto& stream = probe["streams"][0];
    // Copied and encoded songs alike must come out stereo at 44.1 kHz.
    EXPECT_EQ(stream["sample_rate"], "44100") << songs[i].first;
    EXPECT_EQ(stream["channels"], 2) << songs[i].first;
    const auto loudness = testing::MeasureWithFfmpeg(song);
    ASSERT_TRUE(loudness);
    // Encoded songs are 320 kbit/s and within 0.5 dB of -14 LUFS; copied ones keep 192 kbit/s, so
    // only a wider 0.8 dB margin is asked of them.
    if (songs[i].second) {
      EXPECT_EQ(stream["bit_rate"], "320000") << songs[i].first;
      EXPECT_NEAR(loudness->integrated, -14.0, 0.5) << songs[i].first;
    } else {
      EXPECT_EQ(stream["bit_rate"], "192000") << songs[i].first << " is copied as it is";
      EXPECT_NEAR(loudness->integrated, -14.0, 0.8) << songs[i].first << ": within half a 1.5 dB step";
    }
    EXPECT_LE(loudness->truePeak, -0.9) << songs[i].first;
    // The track tag equals the song's play position, starting at 1.
    EXPECT_EQ(probe["format"]["tags"]["track"], std::to_string(i + 1));
  }
}

TEST_F(StickTest, ExfatKeepsChineseNamesInPlayOrderWithTheirTags) {
  Song("2 第二首.wma", 4, kWma);
  std::string longName = "1 ";
  for (int i = 0; i < 45; ++i) longName += "长";
  Song(longName + ".mp3", 4, kCbrMp3);
  Song("10 第十首.flac", 4, kFlac48k);
  ASSERT_TRUE(MountExfat()) << "exfat-fuse could not mount the image on a loop device";
  const Shell run = Export(Quoted(folder_ / "songs"));
  ASSERT_EQ(run.status, 0) << run.out;
  // The song is read while mounted, because after unmounting it lives only inside the image.
  const fs::path copied = folder_ / "mnt" / "003 10 第十首.mp3";
  ASSERT_TRUE(fs::exists(copied)) << run.out;
  const std::string bytes = ReadFile(copied);
  Unmount();

  // "1 " plus 38 characters makes the 40-character cut.
  std::string longTitle = "1 ";  // cut at 40 characters
  for (int i = 0; i < 38; ++i) longTitle += "长";
  // The empty path asks for the root folder's names, read from the image bytes rather than through
  // a mount.
  const auto entries = testing::ExfatEntries(ReadFile(image_), "");
  ASSERT_TRUE(entries);
  EXPECT_EQ(*entries, (std::vector<std::string>{"001 " + longTitle + ".mp3", "002 2 第二首.mp3", "003 10 第十首.mp3"}));
  const Shell check = Shelled("fsck.exfat -n " + Quoted(image_));
  EXPECT_EQ(check.status, 0) << check.out;

  // ID3v2.3 with the title, and an ID3v1 title in GBK.
  ASSERT_GT(bytes.size(), 256U);
  EXPECT_EQ(bytes.substr(0, 4), std::string("ID3\x03", 4));
  // The ID3v1 tag is the file's last 128 bytes, starting "TAG" with the 30-byte title right after
  // it.
  const std::string v1 = bytes.substr(bytes.size() - 128);
  EXPECT_EQ(v1.substr(0, 3), "TAG");
  EXPECT_EQ(v1.substr(3, 9), "10 \xB5\xDA\xCA\xAE\xCA\xD7");  // "10 第十首" in GBK
  fs::path local = folder_ / "song.mp3";
  // The bytes are written out locally so ffprobe can read the ID3v2 title as full Unicode text.
  std::ofstream(local, std::ios::binary) << bytes;
  EXPECT_EQ(testing::Probe(local)["format"]["tags"]["title"], "10 第十首");
}

TEST_F(StickTest, SongsThatDoNotFitWriteNothing) {
  // Three minutes of WMA are about 7 MB at 320 kbit/s; the stick (the
  // smallest exFAT that mkfs.exfat makes) has less than 4 MB.
  Song("1.wma", 180, kWma);
  // A 4 MB exFAT image leaves less free space than one 180-second song needs at 320 kbit/s.
  ASSERT_TRUE(MountExfat("4M"));
  const Shell run = Export(Quoted(folder_ / "songs"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("nothing was written"), std::string::npos) << run.out;
  // Exit status 1 and an empty mount show the space check ran before any file was written.
  EXPECT_TRUE(fs::is_empty(folder_ / "mnt"));
}

TEST_F(StickTest, AKilledExportRunAgainEndsWithTheSameStick) {
  // Twelve songs with folders of five fill 01 and 02 with five each and 03 with two.
  for (int i = 1; i <= 12; ++i) Song(std::to_string(i) + ".wma", 3, kWma);
  // The uninterrupted export, onto a stick of its own.
  ASSERT_TRUE(MountFat());
  ASSERT_EQ(Export("--car-names number-only --car-folder-size 5 " + Quoted(folder_ / "songs")).status, 0);
  Unmount();
  const fs::path whole = folder_ / "whole.img";
  // Moving the image aside lets the next MountFat build a fresh image at the same path.
  fs::rename(image_, whole);

  ASSERT_TRUE(MountFat());
  // The first run is killed after two seconds, partly done; its status is ignored because it may
  // be killed at any step or even finish.
  Shelled("timeout -s KILL 2 " + std::string(TUNELARK_CLI_PATH) + " --car-stick " + Quoted(folder_ / "mnt") +
      " --car-names number-only --car-folder-size 5 " + Quoted(folder_ / "songs"));
  const Shell again = Export("--car-names number-only --car-folder-size 5 " + Quoted(folder_ / "songs"));
  ASSERT_EQ(again.status, 0) << again.out;
  Unmount();

  // FatEntries reads image_, so it is pointed at the uninterrupted image and back for each
  // comparison.
  for (const std::string folder : {"/", "/01", "/02", "/03"}) {
    const std::vector<std::string> resumed = FatEntries(folder);
    const fs::path resumedImage = image_;
    image_ = whole;
    EXPECT_EQ(resumed, FatEntries(folder)) << folder;
    image_ = resumedImage;
  }
  for (int i = 1; i <= 12; ++i) {
    char name[32];
    // Song i sits in folder (i-1)/5+1, so song 6 is /02/006.mp3 and song 12 is /03/012.mp3.
    std::snprintf(name, sizeof name, "/%02d/%03d.mp3", (i - 1) / 5 + 1, i);
    const std::string resumed = ReadFile(FatCopy(name));
    const fs::path resumedImage = image_;
    image_ = whole;
    // Both copies land at the same scratch name; removing it first means a failed copy cannot
    // leave the earlier file to be compared.
    fs::remove(folder_ / fs::path(name).filename());
    EXPECT_EQ(resumed, ReadFile(FatCopy(name))) << name;
    image_ = resumedImage;
    fs::remove(folder_ / fs::path(name).filename());
  }
}

TEST_F(StickTest, ASongThatFailedFirstGoesInBeforeTheSongsAfterIt) {
  const fs::path song = Song("1.mp3", 0.5, kCbrMp3);
  fs::copy_file(song, folder_ / "songs" / "3.mp3");
  // Text in place of song 2 makes the first export fail with exit status 1 after song 1 may
  // already be written.
  std::ofstream(folder_ / "songs" / "2.mp3", std::ios::binary) << "not yet a song";
  ASSERT_TRUE(MountFat());
  const std::string options = "--car-names number-only --car-loudness off " + Quoted(folder_ / "songs");
  // The message names the cause of the expected exit status 1.
  EXPECT_EQ(Export(options).status, 1) << "the second song cannot be read";
  fs::copy_file(song, folder_ / "songs" / "2.mp3", fs::copy_options::overwrite_existing);
  const Shell again = Export(options);
  ASSERT_EQ(again.status, 0) << again.out;
  Unmount();
  // After the second run 002.mp3 must sit before 003.mp3 among the entries, even though song 2 was
  // the one written late.
  EXPECT_EQ(FatEntries("/"), (std::vector<std::string>{"001.mp3", "002.mp3", "003.mp3"}));
  EXPECT_EQ(Shelled("fsck.fat -n " + Quoted(image_)).status, 0);
}

TEST_F(StickTest, ThreeHundredSongsFillTwoFolders) {
  const fs::path first = Song("0.mp3", 0.2, kCbrMp3);
  // Hard links give 300 names for one ffmpeg run's data; removing 0.mp3 leaves exactly songs 1 to
  // 300.
  for (int i = 1; i <= 300; ++i) fs::create_hard_link(first, folder_ / "songs" / (std::to_string(i) + ".mp3"));
  fs::remove(first);
  ASSERT_TRUE(MountFat());
  const Shell run = Export("--car-names number-only --car-loudness off " + Quoted(folder_ / "songs"));
  ASSERT_EQ(run.status, 0) << run.out;
  Unmount();
  // Without --car-folder-size, 300 songs split into 255 and 45, as the sizes below require.
  EXPECT_EQ(FatEntries("/"), (std::vector<std::string>{"01", "02"}));
  const auto one = FatEntries("/01");
  const auto two = FatEntries("/02");
  ASSERT_EQ(one.size(), 255U);
  ASSERT_EQ(two.size(), 45U);
  EXPECT_EQ(one.front(), "001.mp3");
  EXPECT_EQ(one.back(), "255.mp3");
  EXPECT_EQ(two.front(), "256.mp3");
  EXPECT_EQ(two.back(), "300.mp3");
  // Three-digit zero-padded names sort the same as strings and by number.
  EXPECT_TRUE(std::is_sorted(one.begin(), one.end()));
}

TEST_F(StickTest, CarSortMendsAFolderFilledOutOfOrder) {
  const fs::path song = Song("x.mp3", 0.5, kCbrMp3);
  ASSERT_TRUE(MountFat());
  // Files are written through the mount in the order 10, 2, 1, leaving the entries out of natural
  // order.
  fs::create_directories(folder_ / "mnt" / "DJ");
  // Written as a file manager would, one after another in the wrong order.
  const std::string bytes = ReadFile(song);
  for (const char* name : {"10 c.mp3", "2 b.mp3", "1 a.mp3"}) {
    std::ofstream(folder_ / "mnt" / "DJ" / name, std::ios::binary) << bytes;
  }
  // --car-sort reorders the entries in place; the image is then checked for natural order and a
  // clean file system.
  const Shell sort = Shelled(std::string(TUNELARK_CLI_PATH) + " --car-sort " + Quoted(folder_ / "mnt"));
  ASSERT_EQ(sort.status, 0) << sort.out;
  Unmount();
  EXPECT_EQ(FatEntries("/DJ"), (std::vector<std::string>{"1 a.mp3", "2 b.mp3", "10 c.mp3"}));
  EXPECT_EQ(Shelled("fsck.fat -n " + Quoted(image_)).status, 0);
}

TEST_F(StickTest, CarSortPutsTheFoldersInOrderToo) {
  const fs::path song = Song("x.mp3", 0.5, kCbrMp3);
  ASSERT_TRUE(MountFat());
  const std::string bytes = ReadFile(song);
  // Folders are made in the order 10, 02, 1, each with b.mp3 written before a.mp3, so both levels
  // start out of order.
  for (const char* name : {"10", "02", "1"}) {
    fs::create_directories(folder_ / "mnt" / name);
    std::ofstream(folder_ / "mnt" / name / "b.mp3", std::ios::binary) << bytes;
    std::ofstream(folder_ / "mnt" / name / "a.mp3", std::ios::binary) << bytes;
  }
  const Shell sort = Shelled(std::string(TUNELARK_CLI_PATH) + " --car-sort " + Quoted(folder_ / "mnt"));
  ASSERT_EQ(sort.status, 0) << sort.out;
  Unmount();
  EXPECT_EQ(FatEntries("/"), (std::vector<std::string>{"1", "02", "10"}));
  for (const char* name : {"/1", "/02", "/10"}) {
    EXPECT_EQ(FatEntries(name), (std::vector<std::string>{"a.mp3", "b.mp3"})) << name;
  }
  const Shell check = Shelled("fsck.fat -n " + Quoted(image_));
  EXPECT_EQ(check.status, 0) << check.out;
}

}  // namespace
}  // namespace tunelark
