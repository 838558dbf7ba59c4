// tunelark-cli -d with -x, --replaygain and --normalize, as a user runs it:
// the fixture sites answer the audio addresses with real songs that ffmpeg
// made when the suite started, and ffprobe, ffmpeg's loudness meter and
// TagLib look at what came out.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/xiphcomment.h>

#include "child_process.h"
#include "fixture_site.h"
#include "made_audio.h"
#include "scratch_folder.h"
#include "site_rows.h"
#include "text/code_page.h"

#ifndef TUNELARK_CLI_PATH
#error "TUNELARK_CLI_PATH must name the built tunelark-cli"
#endif

namespace tunelark {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using testing::ChildResult;
using testing::FileNames;
using testing::FixtureRow;
using testing::FixtureSite;
using testing::ReadBytes;

// A 997 Hz tone at half of full scale: BS.1770 puts a full-scale tone in
// one channel at -3.01 LUFS, so one channel of it measures -9.03 LUFS and
// two channels -6.02 LUFS.
constexpr const char* kMonoTone = "aevalsrc=0.5*sin(2*PI*997*t):s=44100:d=3";
constexpr const char* kStereoTone = "aevalsrc=0.5*sin(2*PI*997*t)|0.5*sin(2*PI*997*t):s=44100:d=3";
constexpr double kMonoToneLoudness = -9.03;
// A quiet tone under clicks near full scale: bringing it to -18 LUFS
// would push the clicks far past full scale.
constexpr const char* kClicks = "aevalsrc=0.02*sin(2*PI*997*t)+0.9*lt(mod(t\\,0.5)\\,0.0005):s=44100:d=3";
// White noise at a tenth of full scale.
constexpr const char* kNoise = "anoisesrc=a=0.1:c=white:r=44100:d=3:seed=7";

// The songs, made once for the suite: name, ffmpeg's source and its options.
struct MadeSong {
  const char* name;
  const char* source;
  std::vector<std::string> options;
};
// The +faststart songs carry their MP4 index before the audio, while tone.mp4 keeps it after.
// tone.aac is bare ADTS, and tone.flac is the only mono song, whose loudness is the one given
// above.
const std::vector<MadeSong> kMadeSongs = {
    {"tone.flac", kMonoTone, {"-c:a", "flac"}},
    {"tone.wma", kStereoTone, {"-c:a", "wmav2", "-b:a", "128k"}},
    {"tone.m4a", kStereoTone, {"-c:a", "aac", "-b:a", "128k", "-movflags", "+faststart"}},
    {"tone.mp4", kStereoTone, {"-c:a", "aac", "-b:a", "128k", "-f", "mp4"}},
    // Its index before the audio: converted while it arrives.
    {"tone-index-first.mp4", kStereoTone, {"-c:a", "aac", "-b:a", "128k", "-movflags", "+faststart", "-f", "mp4"}},
    {"tone.aac", kStereoTone, {"-c:a", "aac", "-b:a", "128k", "-f", "adts"}},
    {"tone.mp3", kStereoTone, {"-c:a", "libmp3lame", "-q:a", "4"}},
    {"noise.flac", kNoise, {"-c:a", "flac"}},
    {"clicks.flac", kClicks, {"-c:a", "flac"}},
};

// The program under test: this build's, or the one TUNELARK_CLI names,
// which is how scripts/test-windows puts the Windows tunelark-cli.exe
// under wine through the same table of cases.
std::string CliProgram() {
  // A set, non-empty TUNELARK_CLI wins; if it is unset or empty, this build's path is used.
  const char* other = std::getenv("TUNELARK_CLI");
  return other != nullptr && *other != '\0' ? other : TUNELARK_CLI_PATH;
}

// The Windows program joins a folder and a name with a backslash (in its
// JSON a backslash escaped); the cases name paths as Linux does.
void WithSlashes(ChildResult& result) {
  // Only another program's output is rewritten.
  if (CliProgram() == TUNELARK_CLI_PATH) return;
  for (std::string* text : {&result.out, &result.err}) {
    // In stdout's JSON a backslash appears as an escaped pair, while in stderr it is a single
    // character; either form becomes one slash. Searching again from at + 1 steps past the slash
    // just written.
    const std::string escaped = text == &result.out ? "\\\\" : "\\";
    for (std::size_t at = text->find(escaped); at != std::string::npos; at = text->find(escaped, at + 1)) {
      text->replace(at, escaped.size(), "/");
    }
  }
}

class CliFinishTest : public ::testing::Test {
 protected:
  // Runs once before the suite. Without ffmpeg it returns with songs_ still null, which makes
  // SetUp skip every test. The folder name carries the process id, so runs at the same time use
  // separate folders. Each song is tried even after one fails, and each failure is reported. made_
  // then turns false, so every test fails in SetUp rather than running against a missing song.
  static void SetUpTestSuite() {
    if (!testing::HaveFfmpeg()) return;
    songs_ = new fs::path(fs::temp_directory_path() / ("tunelark-songs-" + std::to_string(::getpid())));
    fs::create_directories(*songs_);
    for (const MadeSong& song : kMadeSongs) {
      std::vector<std::string> arguments{"-f", "lavfi", "-i", song.source};
      arguments.insert(arguments.end(), song.options.begin(), song.options.end());
      arguments.push_back((*songs_ / song.name).string());
      if (auto failure = testing::RunFfmpeg(arguments)) {
        made_ = false;
        ADD_FAILURE() << song.name << ": " << *failure;
      }
    }
  }
  static void TearDownTestSuite() {
    // Nothing to remove when SetUpTestSuite returned early; removal errors are ignored.
    if (songs_ == nullptr) return;
    std::error_code ignored;
    fs::remove_all(*songs_, ignored);
    delete songs_;
    songs_ = nullptr;
  }

  void SetUp() override {
    if (songs_ == nullptr) GTEST_SKIP() << "the ffmpeg and ffprobe programs are missing (apt-get install ffmpeg)";
    // One failed song fails every test, since a case may need any of them.
    ASSERT_TRUE(made_);
  }

  // Path of a made song; it is valid only while songs_ is set, which SetUp ensures.
  static fs::path Made(const std::string& name) { return *songs_ / name; }

  // The row's audio address answers with `bytes`; the path the song's
  // download gets.
  fs::path Serve(int row, const std::string& bytes) {
    const FixtureRow& fixture = FixtureSite::Row(row);
    site_.Serve(fixture.download, bytes);
    // The name is the title in UTF-8 plus the download address's extension from its last dot: a
    // title T with a download ending in /1.wma gives folder_/T.wma.
    return folder_ / (DisplayUtf8(fixture.title) + fixture.download.substr(fixture.download.rfind('.')));
  }

  ChildResult Cli(int row, std::vector<std::string> arguments) {
    // Every run downloads (-d) into folder_ with no progress display, and the row's play page goes
    // last.
    arguments.insert(arguments.begin(), {"-d", "--no-progress", "-P", folder_.string()});
    arguments.push_back(FixtureSite::Row(row).playPage);
    ChildResult result =
        testing::RunChild(CliProgram(), arguments,
                          testing::EnvironmentWithoutProxies({"http_proxy=" + site_.ProxyUrl()}), {},
                          std::chrono::seconds(120));
    EXPECT_FALSE(result.timedOut);
    WithSlashes(result);
    return result;
  }

  // The JSON record of a run with -j.
  nlohmann::json Record(const ChildResult& result) {
    // Parsing with exceptions turned off yields a discarded value on bad output. That value is no
    // object, so the expectation fails and shows both streams.
    const auto record = nlohmann::json::parse(result.out, nullptr, false);
    EXPECT_TRUE(record.is_object()) << result.out << result.err;
    return record;
  }

  // Shared by all tests: the folder of made songs, allocated in SetUpTestSuite and freed in
  // TearDownTestSuite.
  static inline fs::path* songs_ = nullptr;
  static inline bool made_ = true;
  FixtureSite site_;
  testing::ScratchFolder scratch_;
  // Declared after scratch_, so it is read from a scratch folder that already exists; members are
  // initialised in declaration order.
  const fs::path folder_ = scratch_.Path();
};

std::string CodecOf(const nlohmann::json& probe) {
  // Codec name of the first stream, or an empty string when ffprobe found no stream.
  return probe["streams"].empty() ? std::string() : probe["streams"][0].value("codec_name", "");
}

// The dB figure of a ReplayGain gain text such as "-8.97 dB".
double Decibels(const TagLib::String& text) { return std::strtod(text.toCString(), nullptr); }

// An MP3's Xing (VBR) or Info (CBR) header sits in its first frame, after
// the ID3v2 tag.
bool HasXingHeader(const std::string& bytes) {
  // The ID3v2 size in bytes 6 to 9 holds 7 bits per byte, and the 10-byte tag header comes before
  // it. Bytes 00 00 02 01 give (2 << 7) | 1 = 257, so the frame starts at byte 267. Only the first
  // 200 bytes from there are searched, for either header name.
  std::size_t start = 0;
  if (bytes.compare(0, 3, "ID3") == 0 && bytes.size() > 10) {
    start = 10 + ((static_cast<std::size_t>(bytes[6] & 0x7f) << 21) | (static_cast<std::size_t>(bytes[7] & 0x7f) << 14) |
                  (static_cast<std::size_t>(bytes[8] & 0x7f) << 7) | static_cast<std::size_t>(bytes[9] & 0x7f));
  }
  const std::string frame = bytes.substr(start, 200);
  return frame.find("Xing") != std::string::npos || frame.find("Info") != std::string::npos;
}

TEST_F(CliFinishTest, ConvertsEachKindIntoTheAskedFormat) {
  struct Case {
    const char* song;
    int row;
    std::vector<std::string> options;
    const char* codec;
    const char* extension;
    long bitRate;  // what ffprobe must report, 0 when not checked
  };
  // "FLAC" in capitals is accepted, and wav comes out as 16-bit little-endian PCM. Only the "128K"
  // case fixes a bit rate, which ffprobe must report exactly.
  const std::vector<Case> cases = {
      {"tone.wma", kHcdjRow, {"-x"}, "mp3", "mp3", 0},
      {"tone.m4a", kMixdjRow, {"-x", "--audio-quality", "128K"}, "mp3", "mp3", 128000},
      {"tone.mp4", kDj97Row, {"-x", "--audio-quality", "0"}, "mp3", "mp3", 0},
      {"tone.flac", kCcc333Row, {"-x"}, "mp3", "mp3", 0},
      {"tone.wma", kHcdjRow, {"-x", "--audio-format", "m4a"}, "aac", "m4a", 0},
      {"tone.mp3", kCcc333Row, {"-x", "--audio-format", "opus"}, "opus", "opus", 0},
      {"tone.wma", kHcdjRow, {"-x", "--audio-format", "FLAC"}, "flac", "flac", 0},
      {"tone.m4a", kMixdjRow, {"-x", "--audio-format", "wav"}, "pcm_s16le", "wav", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.song) + " " + ::testing::PrintToString(c.options));
    // Each case starts from an empty folder, so the file check sees only this run's output.
    fs::remove_all(folder_);
    const fs::path original = Serve(c.row, ReadBytes(Made(c.song)));
    std::vector<std::string> arguments = c.options;
    arguments.push_back("-j");
    const ChildResult result = Cli(c.row, arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The converted file keeps the download's name with the asked extension.
    const fs::path converted = fs::path(original).replace_extension(c.extension);
    EXPECT_THAT(FileNames(folder_), ::testing::ElementsAre(converted.filename().string())) << "the original goes";

    const nlohmann::json probe = testing::Probe(converted);
    EXPECT_EQ(CodecOf(probe), c.codec);
    // Conversion may change the decoded length by at most 50 ms.
    EXPECT_NEAR(testing::DecodedSeconds(converted), testing::DecodedSeconds(Made(c.song)), 0.05);
    if (c.bitRate != 0) {
      EXPECT_EQ(std::atol(probe["streams"][0].value("bit_rate", "0").c_str()), c.bitRate);
    }
    if (std::string(c.extension) == "mp3") {
      EXPECT_TRUE(HasXingHeader(ReadBytes(converted)));
    }

    const nlohmann::json record = Record(result);
    EXPECT_EQ(record["file"], converted.string());
    EXPECT_EQ(record["format"], c.extension);
    EXPECT_NEAR(record["duration"].get<double>(), testing::DecodedSeconds(converted), 0.05);
    // Loudness appears in the record only when --replaygain or --normalize asks for it.
    EXPECT_FALSE(record.contains("loudness")) << "measured only with --replaygain or --normalize";
  }
}

TEST_F(CliFinishTest, AudioAlreadyInTheAskedCodecIsNotEncodedAgain) {
  struct Case {
    const char* song;
    int row;
    std::vector<std::string> options;
    const char* extension;  // of the file that stays
    bool sameBytes;         // the download itself stays, untouched
  };
  // With the same codec the audio is never encoded again. An MP3 asked for as MP3 and any song
  // under "best" keep the download's bytes. AAC from MP4 or ADTS is moved into an .m4a container,
  // and its decoded audio must match the source exactly.
  const std::vector<Case> cases = {
      {"tone.mp3", kCcc333Row, {"-x"}, "mp3", true},
      {"tone.mp4", kDj97Row, {"-x", "--audio-format", "m4a"}, "m4a", false},
      {"tone.aac", kMixdjRow, {"-x", "--audio-format", "m4a"}, "m4a", false},  // ADTS under an .m4a name
      {"tone.m4a", kMixdjRow, {"-x", "--audio-format", "best"}, "m4a", true},
      {"tone.mp4", kDj97Row, {"-x", "--audio-format", "best"}, "m4a", false},
      {"tone.wma", kHcdjRow, {"-x", "--audio-format", "best"}, "wma", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.song) + " " + ::testing::PrintToString(c.options));
    fs::remove_all(folder_);
    const std::string bytes = ReadBytes(Made(c.song));
    const fs::path original = Serve(c.row, bytes);
    std::vector<std::string> arguments = c.options;
    arguments.push_back("-j");
    const ChildResult result = Cli(c.row, arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const fs::path kept = fs::path(original).replace_extension(c.extension);
    const nlohmann::json record = Record(result);
    EXPECT_EQ(record["format"], c.extension);
    EXPECT_NEAR(record["duration"].get<double>(), testing::DecodedSeconds(kept), 0.05);
    EXPECT_THAT(FileNames(folder_), ::testing::ElementsAre(kept.filename().string()));
    if (c.sameBytes) {
      // Compared with == rather than EXPECT_EQ, so a mismatch does not print the whole file.
      EXPECT_TRUE(ReadBytes(kept) == bytes);
      continue;
    }
    const nlohmann::json probe = testing::Probe(kept);
    EXPECT_EQ(CodecOf(probe), "aac");
    EXPECT_THAT(probe["format"].value("format_name", ""), HasSubstr("m4a"));
    EXPECT_EQ(testing::DecodedDigest(kept), testing::DecodedDigest(Made(c.song))) << "the same audio, copied";
  }
}

TEST_F(CliFinishTest, ReplayGainMeasuresAToneOfKnownLevelAndTagsEachContainer) {
  // Gain is the -18 LUFS target minus the measured loudness: -18 - (-9.03) = -8.97 dB for the mono
  // tone. The stereo tone measures 3.01 dB louder, so its gain is 3.01 dB lower, -11.98 dB.
  const double toneGain = -18.0 - kMonoToneLoudness;
  // A FLAC song under an .mp3 address: copied into a .flac file of its own,
  // measured exactly, tagged with Vorbis comments.
  {
    const fs::path original = Serve(kCcc333Row, ReadBytes(Made("tone.flac")));
    const ChildResult result = Cli(kCcc333Row, {"-x", "--audio-format", "best", "--replaygain", "-j"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const nlohmann::json record = Record(result);
    EXPECT_NEAR(record["loudness"].get<double>(), kMonoToneLoudness, 0.1);
    EXPECT_NEAR(record["gain"].get<double>(), toneGain, 0.1);
    TagLib::FLAC::File flac(fs::path(original).replace_extension("flac").c_str());
    ASSERT_TRUE(flac.isValid());
    const auto fields = flac.xiphComment()->fieldListMap();
    ASSERT_TRUE(fields.contains("REPLAYGAIN_TRACK_GAIN"));
    EXPECT_NEAR(Decibels(fields["REPLAYGAIN_TRACK_GAIN"].front()), toneGain, 0.1);
    // The peak is read as a plain number. It is about 0.5 because the tone swings to half of full
    // scale.
    EXPECT_NEAR(Decibels(fields["REPLAYGAIN_TRACK_PEAK"].front()), 0.5, 0.01);
  }
  // AAC in MP4 rewrapped as M4A: the tags sit where readers that take them
  // only after the track find them too (ffprobe is one).
  {
    const fs::path original = Serve(kDj97Row, ReadBytes(Made("tone.mp4")));
    // No -j here; the tags are read back from the file alone.
    const ChildResult result = Cli(kDj97Row, {"-x", "--audio-format", "m4a", "--replaygain"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const nlohmann::json tags = testing::Probe(fs::path(original).replace_extension("m4a"))["format"]["tags"];
    EXPECT_NEAR(std::strtod(tags.value("REPLAYGAIN_TRACK_GAIN", "").c_str(), nullptr), toneGain - 3.01, 0.2);
    EXPECT_TRUE(tags.contains("REPLAYGAIN_TRACK_PEAK"));
  }
  // Without -x the download keeps its audio and gets the tags: TXXX frames
  // in ID3v2.3 for MP3, freeform iTunes atoms for M4A.
  {
    const fs::path mp3 = Serve(kCcc333Row, ReadBytes(Made("tone.mp3")));
    const fs::path m4a = Serve(kMixdjRow, ReadBytes(Made("tone.m4a")));
    // The first block used this same row and so the same file name, and the folder is not cleared
    // between blocks, so this run is forced.
    ASSERT_EQ(Cli(kCcc333Row, {"--replaygain", "--force-overwrites"}).exitStatus, 0);
    ASSERT_EQ(Cli(kMixdjRow, {"--replaygain"}).exitStatus, 0);
    const double stereoGain = toneGain - 3.01;
    TagLib::MPEG::File mpeg(mp3.c_str());
    ASSERT_TRUE(mpeg.isValid() && mpeg.hasID3v2Tag());
    EXPECT_EQ(mpeg.ID3v2Tag()->header()->majorVersion(), 3U);
    auto* gain = TagLib::ID3v2::UserTextIdentificationFrame::find(mpeg.ID3v2Tag(), "REPLAYGAIN_TRACK_GAIN");
    ASSERT_NE(gain, nullptr);
    // In a TXXX frame the first field is the description, so the gain value is the last field.
    EXPECT_NEAR(Decibels(gain->fieldList().back()), stereoGain, 0.2);
    EXPECT_NE(TagLib::ID3v2::UserTextIdentificationFrame::find(mpeg.ID3v2Tag(), "REPLAYGAIN_TRACK_PEAK"), nullptr);

    TagLib::MP4::File mp4(m4a.c_str());
    ASSERT_TRUE(mp4.isValid());
    const TagLib::MP4::Item item = mp4.tag()->item("----:com.apple.iTunes:REPLAYGAIN_TRACK_GAIN");
    ASSERT_TRUE(item.isValid());
    EXPECT_NEAR(Decibels(item.toStringList().front()), stereoGain, 0.2);
    EXPECT_TRUE(mp4.tag()->item("----:com.apple.iTunes:REPLAYGAIN_TRACK_PEAK").isValid());
  }
}

TEST_F(CliFinishTest, NormalizeEvensTheLevelWithoutLettingThePeakPastMinusOne) {
  struct Case {
    const char* song;
    std::vector<std::string> options;
    const char* extension;
    bool peakLimited;  // the gain stops where the true peak reaches -1 dBTP
  };
  // The tone goes from -9.03 to -18 LUFS. The noise is levelled to -18 as well. The clicks stop
  // short because of their peak. The last case keeps FLAC under "best", but it is still encoded
  // again, since levelling changes the samples.
  const std::vector<Case> cases = {
      {"tone.flac", {"-x", "--normalize"}, "mp3", false},
      {"noise.flac", {"-x", "--normalize", "--audio-format", "flac"}, "flac", false},
      {"clicks.flac", {"-x", "--normalize", "--audio-format", "flac"}, "flac", true},
      {"tone.flac", {"-x", "--normalize", "--audio-format", "best"}, "flac", false},  // encoded anew, in its own codec
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.song) + " " + ::testing::PrintToString(c.options));
    fs::remove_all(folder_);
    const fs::path original = Serve(kCcc333Row, ReadBytes(Made(c.song)));
    std::vector<std::string> arguments = c.options;
    arguments.push_back("-j");
    const ChildResult result = Cli(kCcc333Row, arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const fs::path converted = fs::path(original).replace_extension(c.extension);
    // Loudness and true peak are measured by ffmpeg, independent of the program's own figures.
    const auto before = testing::MeasureWithFfmpeg(Made(c.song));
    const auto after = testing::MeasureWithFfmpeg(converted);
    ASSERT_TRUE(before && after);
    const nlohmann::json record = Record(result);
    EXPECT_NEAR(record["loudness"].get<double>(), before->integrated, 0.15);
    // The gain in the record must match the change ffmpeg measures, within 0.3 LU.
    EXPECT_NEAR(after->integrated, before->integrated + record["gain"].get<double>(), 0.3);
    EXPECT_LE(after->truePeak, -1.0 + 0.2);
    if (c.peakLimited) {
      // For the clicks the level ends more than 3 LU under -18, with the true peak right at -1
      // dBTP.
      EXPECT_LT(after->integrated, -18.0 - 3) << "the peak, not the loudness, set the gain";
      EXPECT_NEAR(after->truePeak, -1.0, 0.3);
    } else {
      EXPECT_NEAR(after->integrated, -18.0, 0.3);
    }
  }
}

TEST_F(CliFinishTest, EmbedMetadataOnAConvertedSongWritesId3v23WithAChineseTitle) {
  const fs::path original = Serve(kHcdjRow, ReadBytes(Made("tone.wma")));
  // -k keeps the download beside the MP3; --embed-metadata writes the title into the tag.
  const ChildResult result = Cli(kHcdjRow, {"-x", "-k", "--embed-metadata", "--replaygain"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const fs::path mp3 = fs::path(original).replace_extension("mp3");
  EXPECT_THAT(FileNames(folder_), UnorderedElementsAre(original.filename().string(), mp3.filename().string()));
  EXPECT_TRUE(ReadBytes(original) == ReadBytes(Made("tone.wma"))) << "-k keeps the download as it came";

  const std::string bytes = ReadBytes(mp3);
  ASSERT_GE(bytes.size(), 10U);
  // "ID3" followed by major version 3 and revision 0.
  EXPECT_EQ(bytes.substr(0, 5), std::string("ID3\x03\x00", 5)) << "ID3v2.3, revision 0";
  EXPECT_TRUE(HasXingHeader(bytes));
  TagLib::MPEG::File mpeg(mp3.c_str());
  ASSERT_TRUE(mpeg.isValid() && mpeg.hasID3v2Tag());
  // to8Bit(true) returns UTF-8, so the Chinese title is compared with the fixture's title
  // converted to UTF-8.
  EXPECT_EQ(mpeg.ID3v2Tag()->title().to8Bit(true), DisplayUtf8(FixtureSite::Row(kHcdjRow).title));
  EXPECT_NE(TagLib::ID3v2::UserTextIdentificationFrame::find(mpeg.ID3v2Tag(), "REPLAYGAIN_TRACK_GAIN"), nullptr);
}

TEST_F(CliFinishTest, AConvertedFileOfTheSameNameIsKeptUnlessForced) {
  const fs::path original = Serve(kHcdjRow, ReadBytes(Made("tone.wma")));
  const fs::path mp3 = fs::path(original).replace_extension("mp3");
  fs::create_directories(folder_);
  // A file of the converted name is there before the run.
  std::ofstream(mp3) << "mine";
  const ChildResult kept = Cli(kHcdjRow, {"-x"});
  EXPECT_EQ(kept.exitStatus, 0) << kept.err;
  // Without forcing, the run still exits 0, says it kept the file and leaves its content alone.
  EXPECT_THAT(kept.err, HasSubstr(mp3.string() + " is already there; kept"));
  EXPECT_EQ(ReadBytes(mp3), "mine");

  const ChildResult forced = Cli(kHcdjRow, {"-x", "--force-overwrites"});
  EXPECT_EQ(forced.exitStatus, 0) << forced.err;
  EXPECT_EQ(CodecOf(testing::Probe(mp3)), "mp3");
  // After forcing, only the MP3 is left; the WMA download is gone too.
  EXPECT_THAT(FileNames(folder_), ::testing::ElementsAre(mp3.filename().string()));
}

// The first `keep` bytes of a file.
std::string Cut(const std::string& bytes, double keep) {
  // Keeps a fraction of the length, rounded down: 0.5 of 1001 bytes keeps 500.
  return bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * keep));
}

// A WMA with a content encryption object in its ASF header, as songs
// locked to a licence carry it.
std::string Protected(std::string wma) {
  // The new object: a 16-byte identifier, its own 8-byte little-endian size, then 20 bytes of
  // fields, so its size is 24 + 20 = 44.
  std::string object("\xFB\xB3\x11\x22\x23\xBD\xD2\x11\xB4\xB7\x00\xA0\xC9\x55\xFC\x6E", 16);
  const std::string fields = std::string("\0\0\0\0\4\0\0\0DRM\0\0\0\0\0\0\0\0\0", 20);
  std::uint64_t size = 24 + fields.size();
  for (int i = 0; i < 8; ++i) object += static_cast<char>((size >> (8 * i)) & 0xff);
  object += fields;
  // The header's own size and object count grow by the one object.
  std::uint64_t headerSize = 0;
  // The ASF header object starts with a 16-byte identifier, then its little-endian 8-byte size at
  // bytes 16 to 23, then its object count at byte 24. The size is read here and grown by the new
  // object's 44 bytes.
  for (int i = 7; i >= 0; --i) headerSize = headerSize << 8 | static_cast<unsigned char>(wma[16 + i]);
  headerSize += object.size();
  for (int i = 0; i < 8; ++i) wma[16 + i] = static_cast<char>((headerSize >> (8 * i)) & 0xff);
  // Only the low byte of the count is raised by one.
  wma[24] = static_cast<char>(static_cast<unsigned char>(wma[24]) + 1);
  // Inserts at byte 30, after the header's identifier, size, 4-byte count and two reserved bytes,
  // so the new object comes first among its children.
  return wma.insert(30, object);
}

std::string RandomBytes(std::size_t size) {
  // The fixed seed 18 gives the same bytes on every run; each byte is one draw cast to char.
  std::mt19937 generator(18);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

TEST_F(CliFinishTest, ASongThatDoesNotPlayIsKeptAsItCameAndTheRunSaysWhy) {
  struct Case {
    const char* what;
    int row;
    std::string bytes;
    std::vector<std::string> options;
    const char* reason;
  };
  // An empty reason matches any text, so the random-bytes cases check only the common message.
  // Truncated files must name being cut short, and the locked WMA must be named as protected.
  const std::vector<Case> cases = {
      // A hot-link refusal that does not open like a web page, so the
      // download takes it for audio.
      {"HTML under an .mp3 name", kCcc333Row, "<title>403</title><p>\xe7\xa6\x81\xe6\xad\xa2\xe7\x9b\x97\xe9\x93\xbe</p>" + std::string(4096, ' '),
       // FFmpeg's errno text for bytes of no format would only mislead.
       {"-x"}, "no audio format recognised; the download is kept as it came"},
      {"random bytes", kCcc333Row, RandomBytes(64 * 1024), {"-x", "--audio-format", "m4a"}, ""},
      {"random bytes, tags only", kCcc333Row, RandomBytes(64 * 1024), {"--replaygain"}, ""},
      {"an M4A cut in half", kMixdjRow, Cut(ReadBytes(Made("tone.m4a")), 0.5), {"-x"}, "cut short"},
      {"a WMA cut in half", kHcdjRow, Cut(ReadBytes(Made("tone.wma")), 0.5), {"-x"}, "cut short"},
      {"an MP3 cut in half", kCcc333Row, Cut(ReadBytes(Made("tone.mp3")), 0.5), {"--replaygain"}, "cut short"},
      {"a protected WMA", kHcdjRow, Protected(ReadBytes(Made("tone.wma"))), {"-x"}, "protected WMA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    const fs::path original = Serve(c.row, c.bytes);
    std::vector<std::string> arguments = c.options;
    arguments.push_back("-j");
    const ChildResult result = Cli(c.row, arguments);
    // Every case exits 1, names the kept download as not playable audio, leaves only that file
    // with its bytes unchanged, and reports the file in the record with no format.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_THAT(result.err, HasSubstr("tunelark-cli: cannot finish " + original.string() +
                                      ": the file is not playable audio: "));
    EXPECT_THAT(result.err, HasSubstr(c.reason));
    EXPECT_THAT(FileNames(folder_), ::testing::ElementsAre(original.filename().string())) << "nothing half-written";
    EXPECT_TRUE(ReadBytes(original) == c.bytes);
    const nlohmann::json record = Record(result);
    EXPECT_EQ(record["file"], original.string());
    EXPECT_FALSE(record.contains("format"));
  }
}

// -x converts the song while its bytes arrive, when its kind is read from
// front to back; what comes of it is what a conversion after the download
// makes, and neither a transfer that starts over nor one that fails leaves
// a half-converted file behind.
TEST_F(CliFinishTest, ConvertingWhileTheSongArrivesEndsAsAConversionAfterTheDownload) {
  struct Case {
    const char* what;
    const char* song;
    int row;
    std::vector<std::string> options;
    const char* codec;
    const char* extension;
    std::optional<int> cutFirstAnswers;  // the first transfers break off halfway
    bool trickled = false;                // sent a piece at a time
  };
  // Three kinds are covered: encoding while the bytes arrive, copying an MP4 whose index comes
  // first, and copying one whose index comes last, which waits until the download ends. Restarts
  // come once or twice.
  const std::vector<Case> cases = {
      {"M4A encoded to MP3", "tone.m4a", kMixdjRow, {"-x"}, "mp3", "mp3", std::nullopt},
      {"MP4 with its index first, copied", "tone-index-first.mp4", kDj97Row, {"-x", "--audio-format", "m4a"}, "aac",
       "m4a", std::nullopt},
      {"MP4 with its index last, copied after", "tone.mp4", kDj97Row, {"-x", "--audio-format", "m4a"}, "aac", "m4a",
       std::nullopt},
      {"a transfer that starts over", "tone.m4a", kMixdjRow, {"-x"}, "mp3", "mp3", 1},
      {"a copy whose transfer starts over", "tone-index-first.mp4", kDj97Row, {"-x", "--audio-format", "m4a"}, "aac",
       "m4a", 2},
      // Last: the site keeps sending these addresses a piece at a time.
      {"M4A encoded to MP3 as its pieces come", "tone.m4a", kMixdjRow, {"-x"}, "mp3", "mp3", std::nullopt, true},
      {"MP4 copied as its pieces come", "tone-index-first.mp4", kDj97Row, {"-x", "--audio-format", "m4a"}, "aac",
       "m4a", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    const std::string bytes = ReadBytes(Made(c.song));
    const fs::path original = Serve(c.row, bytes);
    // The first cutFirstAnswers answers stop at half the size, so the download must start over
    // that many times.
    if (c.cutFirstAnswers) site_.CutShort(FixtureSite::Row(c.row).download, bytes.size() / 2, c.cutFirstAnswers);
    // Trickling stays on for the address, which is why these cases come last.
    if (c.trickled) site_.Trickle(FixtureSite::Row(c.row).download);
    std::vector<std::string> arguments = c.options;
    arguments.push_back("-j");
    const ChildResult result = Cli(c.row, arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const fs::path converted = fs::path(original).replace_extension(c.extension);
    EXPECT_THAT(FileNames(folder_), ::testing::ElementsAre(converted.filename().string()));
    EXPECT_EQ(CodecOf(testing::Probe(converted)), c.codec);
    EXPECT_NEAR(testing::DecodedSeconds(converted), testing::DecodedSeconds(Made(c.song)), 0.05);
    EXPECT_NEAR(Record(result)["duration"].get<double>(), testing::DecodedSeconds(converted), 0.05);
    // Copied AAC must decode to the same samples as the source; encoded MP3 can only be checked
    // for its Xing or Info header.
    if (std::string_view(c.codec) == "aac") {
      EXPECT_EQ(testing::DecodedDigest(converted), testing::DecodedDigest(Made(c.song))) << "the same audio, copied";
    } else {
      EXPECT_TRUE(HasXingHeader(ReadBytes(converted)));
    }
  }
}

TEST_F(CliFinishTest, ADownloadThatFailsWhileConvertingLeavesNoConvertedFile) {
  const std::string bytes = ReadBytes(Made("tone.m4a"));
  const fs::path original = Serve(kMixdjRow, bytes);
  // No count is given here, and with --retries 1 the run must still fail, so the transfer never
  // finishes in this run.
  site_.CutShort(FixtureSite::Row(kMixdjRow).download, bytes.size() / 2);
  // The download breaks while it is being converted.
  const ChildResult result = Cli(kMixdjRow, {"-x", "--retries", "1"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_THAT(result.err, HasSubstr("broke off"));
  // Only the unfinished download stays, for a later run to resume.
  EXPECT_THAT(FileNames(folder_), ::testing::ElementsAre(original.filename().string() + ".part"));
}

TEST_F(CliFinishTest, TheCarStickTakesEachDownloadInTheOrderGiven) {
  const fs::path first = Serve(kHcdjRow, ReadBytes(Made("tone.wma")));
  const fs::path second = Serve(kCcc333Row, ReadBytes(Made("tone.mp3")));
  const fs::path stick = folder_ / "stick";
  const fs::path archive = folder_ / "archive.txt";
  // The same arguments are used both times. --car-names number-only names files by position,
  // --car-loudness off skips levelling, and --download-archive records what was fetched. The exit
  // status is checked after the lines are parsed, so the records are returned either way.
  const auto run = [&] {
    ChildResult result = testing::RunChild(
        CliProgram(),
        {"--car-stick", stick.string(), "--car-names", "number-only", "--car-loudness", "off", "-j", "-d",
         "--no-progress", "-P", folder_.string(), "--download-archive", archive.string(),
         FixtureSite::Row(kHcdjRow).playPage, FixtureSite::Row(kCcc333Row).playPage},
        testing::EnvironmentWithoutProxies({"http_proxy=" + site_.ProxyUrl()}), {}, std::chrono::seconds(120));
    EXPECT_FALSE(result.timedOut);
    WithSlashes(result);
    std::vector<nlohmann::json> records;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) records.push_back(nlohmann::json::parse(line, nullptr, false));
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return records;
  };
  const std::vector<nlohmann::json> records = run();
  ASSERT_EQ(records.size(), 2U);
  // source is the downloaded file and file is its name on the stick: 001.mp3 for the first address
  // and 002.mp3 for the second, both MP3 even though the first came as WMA.
  EXPECT_EQ(records[0]["source"], first.string());
  EXPECT_EQ(records[0]["file"], "001.mp3");
  EXPECT_EQ(records[1]["source"], second.string());
  EXPECT_EQ(records[1]["file"], "002.mp3");
  for (const char* name : {"001.mp3", "002.mp3"}) {
    const nlohmann::json probe = testing::Probe(stick / name);
    EXPECT_EQ(CodecOf(probe), "mp3") << name;
  }
  // The second file carries track number 2.
  EXPECT_EQ(testing::Probe(stick / "002.mp3")["format"]["tags"]["track"], "2");

  // Again with the archive: nothing fetched again, both already there.
  const std::size_t fetched = site_.RequestedAddresses().size();
  EXPECT_THAT(site_.RequestedAddresses(), ::testing::Contains(FixtureSite::Row(kCcc333Row).download));
  const std::vector<nlohmann::json> again = run();
  ASSERT_EQ(again.size(), 2U);
  EXPECT_EQ(again[0]["action"], "already there");
  EXPECT_EQ(again[1]["action"], "already there");
  // The second run may fetch the play pages again, but neither audio address.
  for (std::size_t i = fetched; i < site_.RequestedAddresses().size(); ++i) {
    EXPECT_NE(site_.RequestedAddresses()[i], FixtureSite::Row(kHcdjRow).download);
    EXPECT_NE(site_.RequestedAddresses()[i], FixtureSite::Row(kCcc333Row).download);
  }
}

TEST_F(CliFinishTest, UsageErrorsComeBeforeAnyFetch) {
  // The cases are a format the program does not offer, quality 11, a quality that is not a number,
  // and --normalize, --audio-format or -k without -x. Each must exit 2 even though Cli adds -d and
  // an address.
  const std::vector<std::vector<std::string>> cases = {
      {"-x", "--audio-format", "ogg"},
      {"-x", "--audio-quality", "11"},
      {"-x", "--audio-quality", "fast"},
      {"--normalize"},
      {"--audio-format", "mp3"},
      {"-k"},
  };
  for (const auto& arguments : cases) {
    const ChildResult result = Cli(kCcc333Row, arguments);
    EXPECT_EQ(result.exitStatus, 2) << ::testing::PrintToString(arguments) << result.err;
  }
  // -x without -d is a usage error too.
  const ChildResult withoutDownload =
      testing::RunChild(CliProgram(), {"-x", FixtureSite::Row(kCcc333Row).playPage},
                        testing::EnvironmentWithoutProxies({"http_proxy=" + site_.ProxyUrl()}), {},
                        std::chrono::seconds(60));
  EXPECT_EQ(withoutDownload.exitStatus, 2);
  EXPECT_THAT(Cli(kCcc333Row, {"-x", "--audio-format", "ogg"}).err, HasSubstr("mp3, m4a, opus, flac, wav, best"));
  // None of these runs fetched anything.
  EXPECT_TRUE(site_.RequestedAddresses().empty());
}

}  // namespace
}  // namespace tunelark
