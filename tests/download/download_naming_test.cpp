// Names and kinds of downloaded songs: hostile titles made safe, the
// extension from address, Content-Type or first bytes, and the ranges a
// resume is checked against.
#include <gtest/gtest.h>

#include <string>

#include "audio/kind/audio_kind.h"
#include "download/content_range.h"
#include "download/safe_file_name.h"
#include "text/utf8.h"

namespace tunelark {
namespace {

// One row of the hostile-title table: the test appends ".mp3" to title and compares the whole
// result with expected, and name labels the row in gtest's output.
struct TitleCase {
  std::string name;
  std::string title;
  std::string expected;
};

// gtest uses this PrintTo to show a failing row by its name instead of dumping the raw, partly
// unprintable bytes of its title.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class HostileTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(HostileTitle, BecomesASafeName) {
  EXPECT_EQ(SafeFileName(GetParam().title + ".mp3"), GetParam().expected);
}

// Three hundred copies of one three-byte character, 900 bytes, so the name is too long and
// SafeFileName must cut it.
const std::string kChinese300 = [] {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "\xe6\xad\x8c";  // 歌
  return text;
}();

// The rows show the rules: separators, control bytes, Windows-forbidden characters and bytes that
// are not UTF-8 each become '_'; a device name gets '_' only when it is the whole stem, in any
// case; a leading dot and leading blanks go. Trailing blanks and dots survive here because the
// name passed in ends in ".mp3".
INSTANTIATE_TEST_SUITE_P(
    Titles, HostileTitle,
    ::testing::Values(TitleCase{"ParentFolders", "../../x", "_.._x.mp3"},
                      TitleCase{"BothSeparators", "a/b\\c", "a_b_c.mp3"},
                      TitleCase{"Device", "CON", "CON_.mp3"},
                      TitleCase{"DeviceAnyCase", "com1", "com1_.mp3"},
                      TitleCase{"NotADevice", "CONSOLE", "CONSOLE.mp3"},
                      TitleCase{"HiddenFile", ".bashrc", "bashrc.mp3"},
                      TitleCase{"EscapeSequence", "a\x1b[31mred\x1b[0m", "a_[31mred_[0m.mp3"},
                      TitleCase{"C1Control", "a\xc2\x9b" "b", "a_b.mp3"},
                      TitleCase{"LineBreaks", "one\r\ntwo", "one__two.mp3"},
                      TitleCase{"WindowsForbidden", "<a>:\"b\"|c?*", "_a___b__c__.mp3"},
                      TitleCase{"NotUtf8", "\xB8\xE8", "__.mp3"},
                      TitleCase{"TrailingBlanksAndDots", "  song. . ", "song. . .mp3"},
                      TitleCase{"Chinese", "\xe6\xad\x8c\xe5\x90\x8d", "\xe6\xad\x8c\xe5\x90\x8d.mp3"}));

// The cut leaves room for kPartSuffix within kMaxFileNameBytes, so the unfinished file's name fits
// as well. Stepping through the stem three bytes at a time checks that every cut lands on a
// character boundary.
TEST(SafeFileName, CutsALongTitleOnACharacterAndKeepsTheExtension) {
  const std::string name = SafeFileName(kChinese300 + ".mp3");
  EXPECT_LE(name.size() + kPartSuffix.size(), kMaxFileNameBytes);
  EXPECT_TRUE(name.ends_with("\xe6\xad\x8c.mp3"));
  // Four is the length of ".mp3".
  const std::string stem = name.substr(0, name.size() - 4);
  for (std::size_t i = 0; i < stem.size(); i += 3) EXPECT_EQ(Utf8SequenceLength(stem.substr(i)), 3U);
}

// Dots and blanks are trimmed from both ends of the whole name, so a name of dots alone becomes
// empty.
TEST(SafeFileName, TrimsWhatWouldHideOrVanish) {
  EXPECT_EQ(SafeFileName("...."), "");
  EXPECT_EQ(SafeFileName(" . song . "), "song");
}

// An empty title, or one trimmed to nothing, falls back to the address's last path segment without
// query or extension. A control byte is replaced, not dropped, so "\x01" keeps its title. Percent
// escapes are not decoded, and the segment's leading dots are trimmed like a title's.
TEST(SongFileTitle, FallsBackToTheAddressesLastSegment) {
  constexpr const char* kAddress = "http://mp3.site.com/2026/12345.mp3?x=1";
  EXPECT_EQ(SongFileTitle("", kAddress), "12345");
  EXPECT_EQ(SongFileTitle("....", kAddress), "12345");
  EXPECT_EQ(SongFileTitle("\x01", kAddress), "_");
  EXPECT_EQ(SongFileTitle("Song", kAddress), "Song");
  EXPECT_EQ(SongFileTitle("", "http://mp3.site.com/"), "");
  EXPECT_EQ(SongFileTitle("", "http://mp3.site.com/a/..%2F..%2Fx.mp3"), "%2F..%2Fx");
}

// An empty extension means the input names no audio kind.
struct KindCase {
  std::string input;
  std::optional<std::string_view> extension;
};

// The address's extension is lowercased, and the query and fragment are ignored. Page scripts,
// paths ending in '/' and paths with no extension give nothing.
TEST(AudioKind, ExtensionOfTheAddressIsAnAudioKindOnly) {
  const KindCase cases[] = {{"http://h/a/b.mp3", "mp3"},     {"http://h/b.M4A?x=.wma", "m4a"},
                            {"http://h/b.wma#f", "wma"},     {"http://h/song.flac", "flac"},
                            {"http://h/play.php?id=1", {}}, {"http://h/dir.mp3/", {}},
                            {"http://h", {}},                 {"http://h/noext", {}}};
  for (const KindCase& c : cases) EXPECT_EQ(ExtensionOfAddress(c.input), c.extension) << c.input;
}

// Media types match in any case, with parameters and surrounding blanks ignored. An octet stream
// gives nothing.
TEST(AudioKind, ExtensionOfTheContentType) {
  const KindCase cases[] = {{"audio/mpeg", "mp3"},  {"Audio/MP4; charset=x", "m4a"}, {" video/x-ms-asf ", "wma"},
                            {"video/mp4", "mp4"},   {"application/octet-stream", {}}, {"", {}}};
  for (const KindCase& c : cases) EXPECT_EQ(ExtensionOfContentType(c.input), c.extension) << c.input;
}

// The ftyp row is built with an explicit length of 12 because it holds NUL bytes, where a plain
// literal would stop. "RIFF" alone and a two-byte prefix are not recognised.
TEST(AudioKind, ExtensionOfTheFirstBytes) {
  const KindCase cases[] = {{"ID3\x04", "mp3"},
                            {"\xFF\xFB\x90\x00", "mp3"},
                            {std::string("\0\0\0\x20" "ftypM4A ", 12), "m4a"},
                            {"\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9", "wma"},
                            {"fLaC", "flac"},
                            {"\xFF\x0F", {}},
                            {"RIFF", {}},
                            {"", {}}};
  for (const KindCase& c : cases) EXPECT_EQ(ExtensionOfFirstBytes(c.input), c.extension) << c.input;
}

// A page is recognised by type only for text/html in any case. By bytes, a leading BOM and blank
// lines are skipped, and a tag must open the body. Audio that starts with ID3 and XML documents do
// not count as pages.
TEST(AudioKind, WebPagesByTypeOrByTheirOpening) {
  EXPECT_TRUE(IsWebPageType("text/html; charset=gbk"));
  EXPECT_TRUE(IsWebPageType("TEXT/HTML"));
  EXPECT_FALSE(IsWebPageType("audio/mpeg"));
  EXPECT_FALSE(IsWebPageType("text/plain"));
  EXPECT_TRUE(StartsLikeWebPage("\xEF\xBB\xBF\r\n  <!DOCTYPE HTML PUBLIC"));
  EXPECT_TRUE(StartsLikeWebPage("<html><body>403</body>"));
  EXPECT_TRUE(StartsLikeWebPage("\n<head>"));
  EXPECT_FALSE(StartsLikeWebPage("ID3<html>"));
  EXPECT_FALSE(StartsLikeWebPage("<?xml version=\"1.0\"?><playlist/>"));
}

TEST(ContentRange, ReadsTheFormsOfA206And416) {
  const auto full = ReadContentRange("bytes 100-199/200");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->first, 100U);
  EXPECT_EQ(full->last, 199U);
  EXPECT_EQ(full->total, 200U);
  const auto unknownTotal = ReadContentRange("BYTES 0-9/*");
  ASSERT_TRUE(unknownTotal);
  EXPECT_FALSE(unknownTotal->total);
  const auto unsatisfied = ReadContentRange("bytes */4096");
  ASSERT_TRUE(unsatisfied);
  EXPECT_FALSE(unsatisfied->first);
  EXPECT_EQ(unsatisfied->total, 4096U);
  for (const char* bad : {"bytes 5-4/10", "bytes 0-10/10", "bytes */*", "items 0-1/2", "bytes 0-1", "bytes -1-2/5",
                          "bytes 0-99999999999999999999/5", ""}) {
    EXPECT_FALSE(ReadContentRange(bad)) << bad;
  }
}

}  // namespace
}  // namespace tunelark
