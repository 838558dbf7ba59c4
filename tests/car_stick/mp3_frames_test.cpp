// MP3 frames read from their bytes and their global gain changed without
// decoding: synthetic frames show each field's place, a real file from
// ffmpeg shows the loudness moving by the steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "car_stick/car_song_job.h"
#include "car_stick/id3v1_tag.h"
#include "car_stick/id3v2_tag.h"
#include "car_stick/mp3_frames.h"
#include "made_audio.h"
#include "platform/durable_file.h"
#include "text/code_page.h"

namespace tunelark {
namespace {

// Reads `count` bits starting at bit `bit`, counting from the top bit of byte 0: for bytes 0xFF
// 0xFB, bits 12 to 15 give 0b1011 = 11. The bits must lie inside bytes.
unsigned ReadBits(const std::string& bytes, std::size_t bit, std::size_t count) {
  unsigned value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = bit + i;
    value = (value << 1) | ((static_cast<std::uint8_t>(bytes[at / 8]) >> (7 - at % 8)) & 1U);
  }
  return value;
}

// Writes the low `count` bits of value, top bit first, using the same bit numbering as ReadBits,
// and leaves every other bit of the touched bytes as it was.
void WriteBits(std::string& bytes, std::size_t bit, std::size_t count, unsigned value) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = bit + i;
    auto byte = static_cast<std::uint8_t>(bytes[at / 8]);
    const std::uint8_t mask = static_cast<std::uint8_t>(0x80U >> (at % 8));
    byte = ((value >> (count - 1 - i)) & 1U) != 0 ? byte | mask : byte & static_cast<std::uint8_t>(~mask);
    bytes[at / 8] = static_cast<char>(byte);
  }
}

// A frame of `header` whose other bytes are all ones, so that a gain
// written into the wrong bits shows.
std::string Frame(std::string header) {
  // The header alone decides the frame's byte length, so the body filled with ones is sized to
  // match it.
  const auto read = ReadMp3FrameHeader(header);
  EXPECT_TRUE(read);
  header.resize(read->length, '\xFF');
  return header;
}

TEST(Mp3Frames, GlobalGainIsFoundInEveryGranuleOfEveryLayout) {
  struct Case {
    const char* what;
    std::string header;
    std::vector<std::size_t> gainBits;  // from the frame's start, as ISO 11172-3 and 13818-3 lay them out
  } cases[] = {
      // MPEG-1, 128 kbit/s, 44.1 kHz, joint stereo, no check: 32 + 9 + 3 + 8 + 21.
      {"MPEG-1 stereo", std::string("\xFF\xFB\x90\x64", 4), {73, 132, 191, 250}},
      // Mono: 5 private bits, one scfsi.
      {"MPEG-1 mono", std::string("\xFF\xFB\x90\xC4", 4), {71, 130}},
      // With a check: 16 bits more.
      {"MPEG-1 with CRC", std::string("\xFF\xFA\x90\x64", 4), {89, 148, 207, 266}},
      // MPEG-2, 64 kbit/s, 22.05 kHz, stereo: one granule, 8 + 2 bits, 63 a channel.
      {"MPEG-2 stereo", std::string("\xFF\xF3\x80\x04", 4), {63, 126}},
  };
  for (const Case& c : cases) {
    std::string frame = Frame(c.header);
    // Each granule and channel starts from its own gain, 100, 101 and so on, so a gain moved into
    // another field or changed twice shows in its own expected value.
    for (std::size_t i = 0; i < c.gainBits.size(); ++i) WriteBits(frame, c.gainBits[i], 8, 100 + i);
    const std::string before = frame;
    ApplyGlobalGain(frame, 3);
    ASSERT_EQ(frame.size(), before.size()) << c.what;
    for (std::size_t i = 0; i < c.gainBits.size(); ++i) {
      EXPECT_EQ(ReadBits(frame, c.gainBits[i], 8), 103 + i) << c.what << " granule/channel " << i;
      // Putting back the original gains lets the whole-frame comparison below prove that only the
      // gain fields changed.
      WriteBits(frame, c.gainBits[i], 8, 100 + i);
    }
    EXPECT_EQ(frame, before) << c.what << ": bits beside the gains changed";
  }
}

TEST(Mp3Frames, GainIsHeldWithinItsField) {
  std::string frame = Frame(std::string("\xFF\xFB\x90\xC4", 4));
  WriteBits(frame, 71, 8, 250);
  WriteBits(frame, 130, 8, 2);
  // Gains clamp instead of wrapping: 250 + 10 stops at 255, and the second field, at 12 after this
  // call, goes to 0 rather than to 12 - 20.
  ApplyGlobalGain(frame, 10);
  EXPECT_EQ(ReadBits(frame, 71, 8), 255U);
  ApplyGlobalGain(frame, -20);
  EXPECT_EQ(ReadBits(frame, 130, 8), 0U);
}

TEST(Mp3Frames, GainStepsMeetTheTargetUnderThePeakCeiling) {
  struct Case {
    double target, loudness, truePeakDb;
    int steps;
  } cases[] = {
      {-14, -20, -10, 4},   // +6 dB
      {-14, -20.8, -20, 5}, // +6.8 rounds to 7.5
      {-14, -20, -5, 2},    // only 4 dB of room: 3 dB
      {-14, -8, -0.5, -4},  // louder than the target
  };
  for (const Case& c : cases) {
    // The true peak is passed as a linear amplitude, 10^(dB/20), so -20 dB gives 0.1. Each step is
    // 1.5 dB, so 6 dB takes 4 steps.
    EXPECT_EQ(LosslessGainSteps(c.target, c.loudness, std::pow(10.0, c.truePeakDb / 20)), c.steps) << c.loudness;
  }
}

class RealMp3 : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests that need real files are skipped, not failed, where ffmpeg is absent, and the process
    // id keeps parallel runs from sharing a folder.
    if (!testing::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    folder_ = std::filesystem::temp_directory_path() / ("car-mp3-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path Make(const std::string& name, std::vector<std::string> encoding) {
    const auto file = folder_ / name;
    // Makes a four-second 500 Hz tone in two channels. The case's options come after these, so the
    // mono case's own -ac 1 is the later one, which ffmpeg applies.
    std::vector<std::string> arguments{"-f", "lavfi", "-i", "sine=frequency=500:duration=4", "-ac", "2"};
    arguments.insert(arguments.end(), encoding.begin(), encoding.end());
    arguments.push_back(file.string());
    // The result must test false for the file to count as made.
    EXPECT_FALSE(testing::RunFfmpeg(arguments));
    return file;
  }

  std::filesystem::path folder_;
};

TEST_F(RealMp3, OnlyConstantBitRateStereoAt44100Fits) {
  struct Case {
    const char* name;
    std::vector<std::string> encoding;
    bool fits;
  } cases[] = {
      {"cbr.mp3", {"-ar", "44100", "-c:a", "libmp3lame", "-b:a", "192k"}, true},
      {"vbr.mp3", {"-ar", "44100", "-c:a", "libmp3lame", "-q:a", "4"}, false},
      {"48k.mp3", {"-ar", "48000", "-c:a", "libmp3lame", "-b:a", "192k"}, false},
      {"mono.mp3", {"-ar", "44100", "-ac", "1", "-c:a", "libmp3lame", "-b:a", "128k"}, false},
  };
  for (const Case& c : cases) {
    const auto bytes = ReadWholeFile(Make(c.name, c.encoding));
    ASSERT_TRUE(bytes);
    const auto audio = ScanMp3(*bytes);
    ASSERT_TRUE(audio) << c.name;
    // Under a 320 kbit/s ceiling only the constant-rate, 44.1 kHz, two-channel file fits, while
    // the variable-rate, 48 kHz and mono files each differ in one property.
    EXPECT_EQ(FitsCarStereo(*audio, 320000), c.fits) << c.name;
  }
  const auto bytes = ReadWholeFile(folder_ / "cbr.mp3");
  // The same 192 kbit/s file no longer fits once the ceiling drops to 128 kbit/s.
  EXPECT_FALSE(FitsCarStereo(*ScanMp3(*bytes), 128000)) << "a higher bit rate than asked is encoded down";
}

TEST_F(RealMp3, StepsMoveTheLoudnessByOneAndAHalfDecibelsEach) {
  const auto source = Make("tone.mp3", {"-ar", "44100", "-c:a", "libmp3lame", "-b:a", "192k", "-af", "volume=0.1"});
  std::string bytes = *ReadWholeFile(source);
  const Mp3Audio audio = *ScanMp3(bytes);
  // Only the span of frames between audio.begin and audio.end is kept, so the bytes around it are
  // not carried into the louder file.
  std::string frames = bytes.substr(audio.begin, audio.end - audio.begin);
  const std::size_t length = frames.size();
  ApplyGlobalGain(frames, 4);
  ASSERT_EQ(frames.size(), length);
  const auto louder = folder_ / "louder.mp3";
  ASSERT_FALSE(WriteFileAtomically(louder, frames));
  const auto changed = ScanMp3(frames);
  EXPECT_EQ(changed->frames, audio.frames);
  const auto before = testing::MeasureWithFfmpeg(source);
  const auto after = testing::MeasureWithFfmpeg(louder);
  ASSERT_TRUE(before && after);
  // Four steps of 1.5 dB should raise the integrated loudness by 6 dB, within 0.2.
  EXPECT_NEAR(after->integrated - before->integrated, 6.0, 0.2);
}

TEST_F(RealMp3, Id3v2TagBeforeTheFramesReadsBack) {
  const auto source = Make("plain.mp3", {"-ar", "44100", "-c:a", "libmp3lame", "-b:a", "128k"});
  std::string bytes = *ReadWholeFile(source);
  const Mp3Audio audio = *ScanMp3(bytes);
  const std::string frames = bytes.substr(audio.begin, audio.end - audio.begin);
  // Each 长 is three UTF-8 bytes, so 60 of them make 180 bytes.
  std::string longTitle;  // a tag over 127 bytes needs every byte of its 7-bit size
  for (int i = 0; i < 60; ++i) longTitle += "长";
  struct Case {
    std::string title;
    std::string readBack;
  } cases[] = {
      {"第十首 DJ", "第十首 DJ"},
      {longTitle, longTitle},
      {"车载 \xF0\x9F\x8E\xB5", "车载 \xF0\x9F\x8E\xB5"},  // past U+FFFF: a surrogate pair
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                      // not UTF-8
  };
  int track = 1;
  for (const Case& c : cases) {
    const auto song = folder_ / "tagged.mp3";
    // The tag goes in front of the frames. Equal frame counts on read-back show that the scan
    // finds the first frame right after the tag.
    ASSERT_FALSE(WriteFileAtomically(song, CarId3v2Tag(c.title, track) + frames));
    const auto probe = testing::Probe(song);
    EXPECT_EQ(probe["format"]["tags"]["title"], c.readBack);
    EXPECT_EQ(probe["format"]["tags"]["track"], std::to_string(track));
    const auto written = ScanMp3(*ReadWholeFile(song));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->frames, audio.frames) << "the frames start right after the tag";
    ++track;
  }
}

TEST(Id3v1Tag, TitleInGbkCutOnACharacterBoundary) {
  // 15 Chinese characters are 30 bytes of GBK; one ASCII letter before
  // them leaves room for only 14 whole ones.
  std::string fifteen;
  // Each 歌 is two GBK bytes, so fifteen of them fill the 30-byte title field exactly.
  for (int i = 0; i < 15; ++i) fifteen += "歌";
  struct Case {
    std::string title;
    std::size_t titleBytes;
  } cases[] = {{fifteen, 30}, {"a" + fifteen, 29}, {"short", 5}};
  for (const Case& c : cases) {
    const std::string tag = Id3v1Tag(c.title, 7);
    ASSERT_EQ(tag.size(), kId3v1Size);
    EXPECT_EQ(tag.substr(0, 3), "TAG");
    const std::string title = tag.substr(3, 30);
    // The title field is padded with NUL bytes, and the bytes before the first one are the title
    // kept.
    const std::string kept = title.substr(0, title.find('\0'));
    EXPECT_EQ(kept.size(), c.titleBytes) << c.title;
    // An rfind at position 0 that returns 0 means the read-back text is a prefix of the original
    // title.
    EXPECT_EQ(c.title.rfind(GbkToUtf8(kept), 0), 0U) << "the cut title reads back as the title's start";
    // A zero byte at 125 followed by the track number at 126 puts the track into the last two
    // bytes of the comment field.
    EXPECT_EQ(tag[125], '\0');
    EXPECT_EQ(tag[126], 7);
  }
}

}  // namespace
}  // namespace tunelark
