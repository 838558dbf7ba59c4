// The title and the ReplayGain tags written through the one switch over
// the kinds of file, then read back by TagLib as a player would, on songs
// ffmpeg makes; the file carries an unfinished name, as while it downloads.
#include <gtest/gtest.h>

#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/xiphcomment.h>

#include <fstream>
#include <ostream>
#include <string>

#include "audio/module/file_tags.h"
#include "made_audio.h"
#include "scratch_folder.h"

namespace tunelark::audio {
namespace {

// The title mixes CJK characters, spaces and parentheses, so each format must carry non-ASCII
// UTF-8 text through a round trip.
constexpr const char* kTitle = "夜曲 DJ版 (Remix)";

// A field left empty means the tag was not found, so the comparisons fail instead of the test
// crashing.
struct TagsRead {
  std::string title;
  std::string gain;
  std::string peak;
};

// to8Bit(true) returns UTF-8 instead of Latin-1, so the result compares byte for byte with kTitle
// and the expected strings.
std::string Utf8(const TagLib::String& text) { return text.to8Bit(true); }

// Each kind is read from its own container: ID3v2 user text frames for mp3, freeform iTunes items
// for m4a, ASF attributes for wma, and the Xiph comment for flac. Any other kind returns an empty
// TagsRead.
TagsRead ReadBack(const std::filesystem::path& path, const std::string& kind) {
  TagsRead read;
  if (kind == "mp3") {
    TagLib::MPEG::File file(path.c_str());
    auto* tag = file.ID3v2Tag();
    if (tag == nullptr) return read;
    read.title = Utf8(tag->title());
    // The form the players read: ID3v2.3.
    EXPECT_EQ(tag->header()->majorVersion(), 3u);
    // In a user text frame, the description comes first in fieldList and the value after it, so
    // back() is the value.
    if (auto* gain = TagLib::ID3v2::UserTextIdentificationFrame::find(tag, "REPLAYGAIN_TRACK_GAIN")) {
      read.gain = Utf8(gain->fieldList().back());
    }
    if (auto* peak = TagLib::ID3v2::UserTextIdentificationFrame::find(tag, "REPLAYGAIN_TRACK_PEAK")) {
      read.peak = Utf8(peak->fieldList().back());
    }
  } else if (kind == "m4a") {
    TagLib::MP4::File file(path.c_str());
    read.title = Utf8(file.tag()->title());
    const auto& items = file.tag()->itemMap();
    // The peak is read only when a gain is present, since both are written together.
    if (items.contains("----:com.apple.iTunes:REPLAYGAIN_TRACK_GAIN")) {
      read.gain = Utf8(items["----:com.apple.iTunes:REPLAYGAIN_TRACK_GAIN"].toStringList().front());
      read.peak = Utf8(items["----:com.apple.iTunes:REPLAYGAIN_TRACK_PEAK"].toStringList().front());
    }
  } else if (kind == "wma") {
    TagLib::ASF::File file(path.c_str());
    read.title = Utf8(file.tag()->title());
    const auto& attributes = file.tag()->attributeListMap();
    if (attributes.contains("REPLAYGAIN_TRACK_GAIN")) {
      read.gain = Utf8(attributes["REPLAYGAIN_TRACK_GAIN"].front().toString());
      read.peak = Utf8(attributes["REPLAYGAIN_TRACK_PEAK"].front().toString());
    }
  } else if (kind == "flac") {
    TagLib::FLAC::File file(path.c_str());
    auto* comment = file.xiphComment();
    if (comment == nullptr) return read;
    read.title = Utf8(comment->title());
    const auto& fields = comment->fieldListMap();
    if (fields.contains("REPLAYGAIN_TRACK_GAIN")) {
      read.gain = Utf8(fields["REPLAYGAIN_TRACK_GAIN"].front());
      read.peak = Utf8(fields["REPLAYGAIN_TRACK_PEAK"].front());
    }
  }
  return read;
}

struct Kind {
  const char* extension;
  const char* codec;
  const char* muxer;
};

// The muxer is named explicitly because the output ends in ".part", so ffmpeg cannot choose a
// container from the file name; m4a uses the "ipod" muxer.
constexpr Kind kKinds[] = {
    {"mp3", "libmp3lame", "mp3"},
    {"m4a", "aac", "ipod"},
    {"wma", "wmav2", "asf"},
    {"flac", "flac", "flac"},
};

// This makes gtest print the extension instead of the struct's raw bytes.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.extension; }

class FileTags : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (!testing::HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is missing";
    const Kind& kind = GetParam();
    std::filesystem::create_directories(folder_.Path());
    song_ = folder_.Path() / (std::string("song.") + kind.extension + ".part");
    // The test is skipped, not failed, when this ffmpeg build cannot encode the codec.
    if (auto failure = testing::RunFfmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", kind.codec,
                                           "-f", kind.muxer, song_.string()})) {
      GTEST_SKIP() << "ffmpeg cannot make ." << kind.extension << ": " << *failure;
    }
  }

  testing::ScratchFolder folder_;
  std::filesystem::path song_;
};

// The title goes in first, then the ReplayGain tags. The gain -3.214 is written with two decimals
// as "-3.21 dB", and the peak 0.5 with six as "0.500000".
TEST_P(FileTags, TitleAndReplayGainReadBack) {
  const std::string kind = GetParam().extension;
  ASSERT_EQ(WriteSongTags(song_.c_str(), kind, {std::string(kTitle), std::nullopt}), TagsWritten::Written);
  // An empty optional means success; a value carries the failure, as the test of untaggable files
  // shows.
  ASSERT_FALSE(WriteReplayGain(song_.c_str(), kind, -3.214, 0.5).has_value());
  const TagsRead read = ReadBack(song_, kind);
  // The ReplayGain tags leave the title written before them alone.
  EXPECT_EQ(read.title, kTitle);
  EXPECT_EQ(read.gain, "-3.21 dB");
  EXPECT_EQ(read.peak, "0.500000");
}

// The second write must replace the first, not add beside it; otherwise ReadBack, which takes the
// first frame or entry, would still see "2.00 dB".
TEST_P(FileTags, WritingAgainReplacesTheTags) {
  const std::string kind = GetParam().extension;
  ASSERT_FALSE(WriteReplayGain(song_.c_str(), kind, 2.0, 0.9).has_value());
  ASSERT_FALSE(WriteReplayGain(song_.c_str(), kind, -1.5, 0.25).has_value());
  const TagsRead read = ReadBack(song_, kind);
  EXPECT_EQ(read.gain, "-1.50 dB");
  EXPECT_EQ(read.peak, "0.250000");
}

// Each test is named by its extension, such as Kinds/FileTags.TitleAndReplayGainReadBack/mp3.
INSTANTIATE_TEST_SUITE_P(Kinds, FileTags, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.extension); });

// An HTML page saved under an m4a name: m4a is a taggable kind, so the result is Unreadable. aac
// has no tag container, so the result is NoTags before the content matters.
TEST(FileTagsOfOtherFiles, AFileNotOfItsKindAndAKindWithoutTags) {
  testing::ScratchFolder folder;
  std::filesystem::create_directories(folder.Path());
  const auto page = folder.Path() / "song.m4a.part";
  std::ofstream(page) << "<html><body>not a song</body></html>";
  EXPECT_EQ(WriteSongTags(page.c_str(), "m4a", {std::string(kTitle), std::nullopt}), TagsWritten::Unreadable);
  EXPECT_EQ(WriteSongTags(page.c_str(), "aac", {std::string(kTitle), std::nullopt}), TagsWritten::NoTags);
  // Asked for, ReplayGain tags that cannot go anywhere are a failure.
  EXPECT_TRUE(WriteReplayGain(page.c_str(), "aac", -1, 0.5).has_value());
  // This fails for m4a as well, because the page cannot be parsed as an MP4 file.
  EXPECT_TRUE(WriteReplayGain(page.c_str(), "m4a", -1, 0.5).has_value());
}

}  // namespace
}  // namespace tunelark::audio
