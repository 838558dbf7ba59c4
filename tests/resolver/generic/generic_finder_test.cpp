// Pages of no known site, each with what the finder must make of it: the
// audio address, the signal that gave it, and the title as UTF-8.
#include "resolver/generic/generic_finder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tunelark {
namespace {

using namespace std::string_literals;

// The default page address of every case, against which relative addresses resolve:
// "../songs/h.flac" from /play/7.html gives /songs/h.flac. Where the bytes themselves are the
// audio, its file name without extension, "7", is the expected title.
constexpr const char* kPage = "http://music.example.com/play/7.html";

// 夜色 and 舞曲, as a GBK page and as a UTF-8 page hold them, and in UTF-8.
#define NIGHT_GBK "\xD2\xB9\xC9\xAB"
// Each GBK form takes two bytes per character and each UTF-8 form three, so a case that feeds the
// GBK bytes and expects the UTF-8 ones can pass only if the finder transcoded the title.
#define NIGHT_UTF8 "\xE5\xA4\x9C\xE8\x89\xB2"
#define DANCE_GBK "\xCE\xE8\xC7\xFA"
#define DANCE_UTF8 "\xE8\x88\x9E\xE6\x9B\xB2"

// One row of a suite's table: the page, how it was served, and all the finder must make of it. The
// trailing defaulted fields let most rows leave out the content type and the page address.
struct PageCase {
  const char* name;
  std::string body;
  std::string address;                // expected; empty when nothing is audio
  std::optional<AudioSignal> signal;  // expected
  std::string title;                  // expected, UTF-8
  // No value means no Content-Type was given, so the finder must judge the page by its bytes
  // alone, as in the UnknownType rows.
  std::optional<std::string> contentType = std::nullopt;
  // Rows override this to test the address itself: a ".m3u" address that marks a playlist, a file:
  // scheme that is refused, or an https page that makes "//host" addresses https.
  std::string pageAddress = kPage;
};

// Googletest finds this PrintTo by argument-dependent lookup and uses it to name a failing row.
// Printing only the name keeps binary bodies, and the 100000-byte JSON-LD page, out of the failure
// output.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

// The fixture holds no state; each INSTANTIATE_TEST_SUITE_P below supplies rows, and both TEST_P
// bodies run on every row.
class GenericFinderPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(GenericFinderPages, GiveTheExpectedAudioSignalAndTitle) {
  const PageCase& c = GetParam();
  // The optional string is turned into an optional view of the row's own string, which outlives
  // the call, so no copy of the type is needed.
  const GenericFind find =
      FindAudioInPage(c.pageAddress, c.contentType ? std::optional<std::string_view>(*c.contentType) : std::nullopt,
                      c.body);
  // An empty expected address stands for "nothing is audio", so a row with no audio also checks
  // that no address leaks out.
  EXPECT_EQ(find.audioAddress, c.address);
  // Comparing optionals makes nullopt equal only to nullopt, so a row expecting no signal fails if
  // any signal matched.
  EXPECT_EQ(find.signal, c.signal);
  EXPECT_EQ(find.title, c.title);
  // The trace ends at the signal that matched, and names each one before it.
  ASSERT_FALSE(find.trace.empty());
  // The last trace entry is matched exactly when a signal is expected, so a page with no audio
  // must end its trace on an unmatched entry.
  EXPECT_EQ(find.trace.back().matched, c.signal.has_value());
  // Entry i must be signal i of kAudioSignals: the signals are tried in that fixed order and each
  // one tried gets a non-empty note. This is why the Precedence rows find the signal earliest in
  // kAudioSignals, not the one earliest in the page.
  for (std::size_t i = 0; i < find.trace.size(); ++i) {
    EXPECT_EQ(find.trace[i].signal, kAudioSignals[i]);
    EXPECT_FALSE(find.trace[i].note.empty());
  }
  // Only a found page names a winner; with no signal the last entry has already been checked as
  // unmatched.
  if (c.signal) {
    EXPECT_EQ(find.trace.back().signal, *c.signal);
  }
}

// A page read as it arrives is cut anywhere: inside a tag's name, a quoted
// value, a comment's "-->", a script's end tag. Whatever the cuts, the
// finder gives what it gives for the whole page, trace included.
TEST_P(GenericFinderPages, GiveTheSameWhereverThePageIsCut) {
  // The same rows are read again through PageFinder, fed in pieces, and held to the whole-page
  // answer rather than to the row's expected values.
  const PageCase& c = GetParam();
  const std::optional<std::string_view> type =
      c.contentType ? std::optional<std::string_view>(*c.contentType) : std::nullopt;
  // The whole-page answer is the reference, so a row whose expected values are wrong fails only in
  // the test above, not here.
  const GenericFind whole = FindAudioInPage(c.pageAddress, type, c.body);
  // A piece of 1 cuts between every pair of bytes; 2, 3 and 7 shift the cuts; 64 and 65 line up
  // with the 64-byte blocks the walk scans by and step just past them.
  for (const std::size_t piece : {1, 2, 3, 7, 64, 65}) {
    PageFinder finder;
    // substr clamps the last piece to what is left: a 150-byte body fed in pieces of 64 arrives as
    // 64, 64 and 22 bytes.
    for (std::size_t at = 0; at < c.body.size(); at += piece) finder.Feed(std::string_view(c.body).substr(at, piece));
    // The address and content type reach the finder only at Finish, after all pieces, so they
    // cannot change how the pieces are read.
    const GenericFind cut = finder.Finish(c.pageAddress, type);
    EXPECT_EQ(cut.audioAddress, whole.audioAddress) << piece;
    EXPECT_EQ(cut.title, whole.title) << piece;
    // The sizes are asserted before the notes are compared so that the index below stays inside
    // both traces. Matching notes entry by entry also shows that each signal was passed over for
    // the same reason.
    ASSERT_EQ(cut.trace.size(), whole.trace.size()) << piece;
    for (std::size_t i = 0; i < cut.trace.size(); ++i) EXPECT_EQ(cut.trace[i].note, whole.trace[i].note) << piece;
  }
}

// Wraps head and body markup in a fixed skeleton that has no title, so a row without <title> or
// og:title falls back to the audio's file name. The body defaults to empty for rows whose tags all
// sit in the head.
std::string Html(std::string_view head, std::string_view body = "") {
  return "<!DOCTYPE html><html><head>" + std::string(head) + "</head><body>" + std::string(body) + "</body></html>";
}

// The last argument names each row's test after its name field. Googletest needs these names to be
// unique within a suite and made only of letters, digits and underscores, as every name here is.
INSTANTIATE_TEST_SUITE_P(
    Signals, GenericFinderPages,
    ::testing::Values(
        PageCase{"ContentTypeAudio", "ID3\x04", kPage, AudioSignal::ContentType, "7", "audio/mpeg"},
        PageCase{"ContentTypeAudioWithParameters", "anything", kPage, AudioSignal::ContentType, "7",
                 "Audio/MP4; codecs=mp4a"},
        PageCase{"OctetStreamOfWave", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), "http://x.org/%E6%AD%8C.wav",
                 AudioSignal::ContentType, "\xE6\xAD\x8C", "application/octet-stream", "http://x.org/%E6%AD%8C.wav"},
        PageCase{"UnknownTypeOggBytes", "OggS\0\x02", kPage, AudioSignal::ContentType, "7"},
        PageCase{"UnknownTypeFlacBytes", "fLaC\0\0\0\x22", kPage, AudioSignal::ContentType, "7"},
        PageCase{"UnknownTypeMpegFrame", "\xFF\xFB\x90\x64", kPage, AudioSignal::ContentType, "7"},
        PageCase{"UnknownTypeMp4Box", std::string("\0\0\0\x20" "ftypM4A ", 12), kPage, AudioSignal::ContentType,
                 "7"},
        PageCase{"UnknownTypeAsfHeader", "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9", kPage,
                 AudioSignal::ContentType, "7"},
        PageCase{"OgAudio", Html(R"(<meta property="og:audio" content="http://cdn.example.com/a.mp3">)"),
                 "http://cdn.example.com/a.mp3", AudioSignal::OgAudio, "a"},
        PageCase{"OgAudioContentFirstSingleQuotes",
                 Html("<META content='https://cdn.example.com/b' PROPERTY='og:audio'/><title>B</title>"),
                 "https://cdn.example.com/b", AudioSignal::OgAudio, "B"},
        PageCase{"OgAudioSecureUrlBeatsPlainAndEarlier",
                 Html(R"(<meta property="og:audio" content="http://cdn.example.com/1.mp3">)"
                      R"(<meta property="og:audio:url" content="http://cdn.example.com/2.mp3">)"
                      R"(<meta property="og:audio:secure_url" content="https://cdn.example.com/3.mp3">)"),
                 "https://cdn.example.com/3.mp3", AudioSignal::OgAudio, "3"},
        PageCase{"OgAudioUnquotedRelative", Html("<meta property=og:audio content=/media/c.m4a>"),
                 "http://music.example.com/media/c.m4a", AudioSignal::OgAudio, "c"},
        PageCase{"TwitterPlayerStream",
                 Html(R"(<meta name="twitter:player:stream" content="//cdn.example.com/d.aac?x=1&amp;y=2">)"),
                 "http://cdn.example.com/d.aac?x=1&y=2", AudioSignal::TwitterPlayerStream, "d"},
        PageCase{"JsonLdAudioObject",
                 Html(R"(<script type="application/ld+json">{"@context":"https://schema.org","@type":"AudioObject",)"
                      R"("name":"x","contentUrl":"https:\/\/cdn.example.com\/e.mp3"}</script>)"),
                 "https://cdn.example.com/e.mp3", AudioSignal::JsonLd, "e"},
        PageCase{"JsonLdRecordingInGraph",
                 Html(R"(<script type="application/ld+json">{"@graph":[{"@type":"WebPage"},)"
                      R"({"@type":["Thing","MusicRecording"],"audio":{"contentUrl":"f.ogg"}}]}</script>)"),
                 "http://music.example.com/play/f.ogg", AudioSignal::JsonLd, "f"},
        PageCase{"JsonLdListAndDeepObject",
                 Html(R"(<script type="application/ld+json">[{"@type":"Person"},{"track":{"itemListElement":)"
                      R"([{"item":{"@type":"schema:AudioObject","contentUrl":["g\u002Eopus"]}}]}}]</script>)"),
                 "http://music.example.com/play/g.opus", AudioSignal::JsonLd, "g"},
        PageCase{"AudioSrc", Html("", R"(<audio controls src="../songs/h.flac"></audio>)"),
                 "http://music.example.com/songs/h.flac", AudioSignal::AudioElement, "h"},
        PageCase{"AudioDataSrc", Html("", R"(<audio data-src="h.mp3"></audio>)"),
                 "http://music.example.com/play/h.mp3", AudioSignal::AudioElement, "h"},
        PageCase{"SourceInsideAudio",
                 Html("", R"(<source src="outside.mp3"><audio><source data-src="i.wav" type="audio/wav"></audio>)"),
                 "http://music.example.com/play/i.wav", AudioSignal::AudioElement, "i"},
        PageCase{"ScriptVariable", Html("", "<script>var url = 'http://cdn.example.com/j.mp3';</script>"),
                 "http://cdn.example.com/j.mp3", AudioSignal::Script, "j"},
        PageCase{"ScriptQuotedKeyEscaped",
                 Html("", R"(<script>player({"mp3Url":"http:\/\/cdn.example.com\/\u6b4c.mp3"});</script>)"),
                 "http://cdn.example.com/\xE6\xAD\x8C.mp3", AudioSignal::Script, "\xE6\xAD\x8C"},
        PageCase{"ScriptSkipsOtherKeysAndNonAudio",
                 Html("", "<script>var cover='a.mp3'; var file = \"x.js\"; jw.setup({file: 'k.m4a'});</script>"),
                 "http://music.example.com/play/k.m4a", AudioSignal::Script, "k"},
        PageCase{"LinkToAudio", Html("<title>L</title>", R"(<a href="/x.html">x</a><a href="dl/l.WMA?t=1">)"),
                 "http://music.example.com/play/dl/l.WMA?t=1", AudioSignal::Link, "L"},
        PageCase{"BaseHrefAppliesToRelative",
                 Html(R"(<base href="http://static.example.com/m/">)", R"(<a href="m.mp3">)"),
                 "http://static.example.com/m/m.mp3", AudioSignal::Link, "m"}),
    [](const auto& info) { return std::string(info.param.name); });

// The opening <object> tag shared by the media player rows, left open so that each row adds its
// own <param>s and </object>. AnyObjectsParamSrcOfAudio shows that an object without this classid
// is read for src as well.
constexpr const char* kWmp = "<object classid=\"clsid:6BF52A52-394A-11D3-B153-00C04F79FAA6\" width=300>";

// The players of older pages: Windows Media Player objects, <embed>s,
// <bgsound> and Flash players' flashvars.
INSTANTIATE_TEST_SUITE_P(
    OldPlayers, GenericFinderPages,
    ::testing::Values(
        PageCase{"MediaPlayerParamUrl", Html("", std::string(kWmp) + "<param name=\"URL\" value=\"/dj/1.wma\"></object>"),
                 "http://music.example.com/dj/1.wma", AudioSignal::Object, "1"},
        PageCase{"MediaPlayerFileNameWithoutExtension",
                 Html("", std::string(kWmp) + "<PARAM NAME=FileName VALUE=\"play.asp?id=2\"></object>"),
                 "http://music.example.com/play/play.asp?id=2", AudioSignal::Object, "play"},
        PageCase{"AnyObjectsParamSrcOfAudio",
                 Html("", "<object><param name=movie value=p.swf><param name=src value='s/3.mp3'></object>"),
                 "http://music.example.com/play/s/3.mp3", AudioSignal::Object, "3"},
        PageCase{"FlashObjectsSrcIsNoSong",
                 Html("", "<object><param name=src value=player.swf></object><a href=l.mp3>"),
                 "http://music.example.com/play/l.mp3", AudioSignal::Link, "l"},
        PageCase{"EmbedOfTheMediaPlayerType",
                 Html("", "<embed src=\"/dj/4\" type=\"application/x-mplayer2\" autostart=true>"),
                 "http://music.example.com/dj/4", AudioSignal::Embed, "4"},
        PageCase{"EmbedOfAnAudioFile", Html("", "<embed src=5.WMA>"), "http://music.example.com/play/5.WMA",
                 AudioSignal::Embed, "5"},
        PageCase{"Bgsound", Html("<bgsound src=\"6.mid\" loop=-1>"), "http://music.example.com/play/6.mid",
                 AudioSignal::Embed, "6"},
        PageCase{"EmbedFlashvarsEncoded",
                 Html("", "<embed src=player.swf flashvars=\"autostart=1&amp;soundFile=http%3A%2F%2Fcdn.example.com%2F7.mp3\">"),
                 "http://cdn.example.com/7.mp3", AudioSignal::Flashvars, "7"},
        PageCase{"ParamFlashvarsFile",
                 Html("", "<object data=p.swf><param name=\"FlashVars\" value=\"skin=a&file=/m/8.mp3\"></object>"),
                 "http://music.example.com/m/8.mp3", AudioSignal::Flashvars, "8"},
        PageCase{"AudioBeforeTheOldPlayers",
                 Html("", std::string(kWmp) + "<param name=URL value=o.wma></object><audio src=a.mp3></audio>"),
                 "http://music.example.com/play/a.mp3", AudioSignal::AudioElement, "a"},
        PageCase{"OldPlayersBeforeScript",
                 Html("", "<script>var mp3='s.mp3'</script><embed flashvars='mp3=f.mp3'><embed src=e.wma>"),
                 "http://music.example.com/play/e.wma", AudioSignal::Embed, "e"}),
    [](const auto& info) { return std::string(info.param.name); });

// A playlist answers the address: its first song is the address's audio.
INSTANTIATE_TEST_SUITE_P(
    Playlists, GenericFinderPages,
    ::testing::Values(
        PageCase{"M3uServedAsAudio", "#EXTM3U\r\n#EXTINF:123,Song\r\nsongs/1.mp3\r\nsongs/2.mp3\r\n",
                 "http://music.example.com/play/songs/1.mp3", AudioSignal::ContentType, "1", "audio/x-mpegurl"},
        PageCase{"HeadlessM3uByItsExtension", "\n# old list\nhttp://cdn.example.com/2.mp3\n",
                 "http://cdn.example.com/2.mp3", AudioSignal::ContentType, "2", "text/plain",
                 "http://music.example.com/list.m3u"},
        PageCase{"Pls", "[playlist]\nNumberOfEntries=2\nFile2=http://a/x.mp3\nFile1=http://a/3.mp3\n",
                 "http://a/3.mp3", AudioSignal::ContentType, "3", "audio/x-scpls"},
        PageCase{"AsxServedAsAsf",
                 "<asx version=\"3.0\"><entry><title>t</title><ref href = 'http://a/4.wma' /></entry></asx>",
                 "http://a/4.wma", AudioSignal::ContentType, "4", "video/x-ms-asf"},
        PageCase{"AsfFileServedAsAsxType", "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9", kPage,
                 AudioSignal::ContentType, "7", "video/x-ms-asf"},
        PageCase{"XspfWithoutItsType",
                 "<?xml version=\"1.0\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>"
                 "<track><location> http://a/5.ogg </location></track></trackList></playlist>",
                 "http://a/5.ogg", AudioSignal::ContentType, "5"},
        PageCase{"PlaylistWithoutASong", "#EXTM3U\n#EXTINF:1,x\n", "", std::nullopt, "", "audio/mpegurl"},
        PageCase{"PlainTextAtAPlaylistsAddressIsNone", "Not Found\n", "", std::nullopt, "", "text/plain",
                 "http://music.example.com/list.m3u"}),
    [](const auto& info) { return std::string(info.param.name); });

// Markup read as a browser's tokenizer reads it: what it hides, the finder
// does not see, and what it shows, the finder finds.
INSTANTIATE_TEST_SUITE_P(
    Tokenizer, GenericFinderPages,
    ::testing::Values(
        PageCase{"CommentClosedAtOnce", Html("", "<!--><a href=1.mp3><!---><a href=2.mp3>"),
                 "http://music.example.com/play/1.mp3", AudioSignal::Link, "1"},
        PageCase{"CommentClosedByBang", Html("", "<!-- <a href=old.mp3> --!><a href=3.mp3>"),
                 "http://music.example.com/play/3.mp3", AudioSignal::Link, "3"},
        PageCase{"EndTagOpeningNoLetterIsAComment", Html("", "</ <a href=old.mp3>><a href=4.mp3>"),
                 "http://music.example.com/play/4.mp3", AudioSignal::Link, "4"},
        PageCase{"EndTagOfADigitIsAComment", Html("", "</3 x <audio src=old.mp3>y<a href=5.mp3>"),
                 "http://music.example.com/play/5.mp3", AudioSignal::Link, "5"},
        PageCase{"RawTextHidesMarkup",
                 Html("", "<xmp><a href=x.mp3></xmp><iframe><a href=i.mp3></IFRAME ><noembed><embed src=n.wma>"
                          "</noembed><noframes><a href=f.mp3></noframes><textarea><a href=t.mp3></textarea>"
                          "<a href=6.mp3>"),
                 "http://music.example.com/play/6.mp3", AudioSignal::Link, "6"},
        PageCase{"PlaintextMakesTheRestText", Html("<title>P</title>", "<plaintext><a href=x.mp3></plaintext>"), "",
                 std::nullopt, "P"},
        PageCase{"EscapedScriptRunsPastItsFirstEndTag",
                 Html("", "<script><!--\ndocument.write('<script>x()</script>');\n<a href=x.mp3>\n--></script>"
                          "<a href=7.mp3>"),
                 "http://music.example.com/play/7.mp3", AudioSignal::Link, "7"},
        PageCase{"EscapedScriptEndsAtItsEndTag",
                 Html("", "<script><!-- var a=1; </script><a href=8.mp3>"), "http://music.example.com/play/8.mp3",
                 AudioSignal::Link, "8"},
        PageCase{"FirstOfDuplicateAttributesWins", Html("", "<a href=9.mp3 HREF=old.mp3><audio src=a.mp3 src=b.mp3>"),
                 "http://music.example.com/play/a.mp3", AudioSignal::AudioElement, "a"},
        PageCase{"LegacyReferenceInAnAttributeStays", Html("<title>caf&eacute &amp x</title>", "<a href='s.mp3?a&copy=1&reg'>"),
                 "http://music.example.com/play/s.mp3?a&copy=1\xC2\xAE", AudioSignal::Link, "caf\xC3\xA9 & x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whichever order a page holds its signals in, the earlier signal wins.
INSTANTIATE_TEST_SUITE_P(
    Precedence, GenericFinderPages,
    ::testing::Values(
        PageCase{"OgAudioBeforeTwitter",
                 Html(R"(<meta name="twitter:player:stream" content="http://a/t.mp3">)"
                      R"(<meta property="og:audio" content="http://a/o.mp3">)"),
                 "http://a/o.mp3", AudioSignal::OgAudio, "o"},
        PageCase{"JsonLdBeforeAudio",
                 Html("", R"(<audio src="http://a/audio.mp3"></audio><script type="application/ld+json">)"
                          R"({"@type":"AudioObject","contentUrl":"http://a/ld.mp3"}</script>)"),
                 "http://a/ld.mp3", AudioSignal::JsonLd, "ld"},
        PageCase{"AudioBeforeScriptAndLink",
                 Html("", R"(<a href="http://a/link.mp3"></a><script>file="http://a/s.mp3"</script>)"
                          R"(<audio><source src="http://a/src.mp3"></audio>)"),
                 "http://a/src.mp3", AudioSignal::AudioElement, "src"},
        PageCase{"ScriptBeforeLink",
                 Html("", R"(<a href="http://a/link.mp3"></a><script>file="http://a/s.mp3"</script>)"),
                 "http://a/s.mp3", AudioSignal::Script, "s"},
        PageCase{"UnusableOgAudioFallsThrough",
                 Html(R"html(<meta property="og:audio" content="javascript:play()">)html", R"html(<a href="n.mp3">)html"),
                 "http://music.example.com/play/n.mp3", AudioSignal::Link, "n"},
        PageCase{"HtmlContentTypeIsNotAudio", Html("", R"(<a href="o.mp3">)"), "http://music.example.com/play/o.mp3",
                 AudioSignal::Link, "o", "text/html; charset=utf-8"}),
    [](const auto& info) { return std::string(info.param.name); });

// Entities, blanks and escapes come off a candidate the same way whichever
// signal gave it.
INSTANTIATE_TEST_SUITE_P(
    Cleaning, GenericFinderPages,
    ::testing::Values(
        PageCase{"EntitiesAndBlanks",
                 Html(R"(<meta property="og:audio" content="  http://a/p.mp3?a=1&amp;b=&#50;&#x33; ">)"),
                 "http://a/p.mp3?a=1&b=23", AudioSignal::OgAudio, "p"},
        PageCase{"LineBreakInsideAddress", Html("", "<a href=\"http://a/q\n.mp3\">"), "http://a/q.mp3",
                 AudioSignal::Link, "q"},
        PageCase{"DotSegments", Html("", R"(<a href="./x/../r.mp3">)"), "http://music.example.com/play/r.mp3",
                 AudioSignal::Link, "r"},
        PageCase{"HttpsPageProtocolRelative", Html("", R"(<audio src="//cdn.example.com/s.mp3">)"),
                 "https://cdn.example.com/s.mp3", AudioSignal::AudioElement, "s", std::nullopt,
                 "https://music.example.com/play/7.html"}),
    [](const auto& info) { return std::string(info.param.name); });

// The title: og:title before <title>, else the audio's file name; read in
// the page's charset, entities decoded, blanks collapsed.
INSTANTIATE_TEST_SUITE_P(
    Titles, GenericFinderPages,
    ::testing::Values(
        PageCase{"OgTitleBeforeTitle",
                 Html(R"(<title>page</title><meta property="og:title" content="Tom &amp; Jerry">)", "<a href=t.mp3>"),
                 "http://music.example.com/play/t.mp3", AudioSignal::Link, "Tom & Jerry"},
        PageCase{"EmptyOgTitleGivesTitle", Html("<meta property=og:title content=' '><title>\n  A \t B\n</title>",
                                                "<a href=t.mp3>"),
                 "http://music.example.com/play/t.mp3", AudioSignal::Link, "A B"},
        PageCase{"FileNameWithoutTitle", Html("", "<a href='/m/%E5%A4%9C%E8%89%B2.mp3'>"),
                 "http://music.example.com/m/%E5%A4%9C%E8%89%B2.mp3", AudioSignal::Link, NIGHT_UTF8},
        PageCase{"Utf8TitleUndeclared", Html("<title>" NIGHT_UTF8 " " DANCE_UTF8 "</title>", "<a href=t.mp3>"),
                 "http://music.example.com/play/t.mp3", AudioSignal::Link, NIGHT_UTF8 " " DANCE_UTF8},
        PageCase{"GbkTitleUndeclared", Html("<title>" NIGHT_GBK DANCE_GBK "</title>", "<a href=t.mp3>"),
                 "http://music.example.com/play/t.mp3", AudioSignal::Link, NIGHT_UTF8 DANCE_UTF8},
        PageCase{"GbkMetaCharsetAfterTitle",
                 Html("<title>" NIGHT_GBK "</title><meta charset=\"GB2312\">", "<a href=t.mp3>"),
                 "http://music.example.com/play/t.mp3", AudioSignal::Link, NIGHT_UTF8},
        // The two bytes are valid UTF-8 (é) as well; the declared GBK makes them 茅.
        PageCase{"GbkHttpEquivWinsOverUtf8Validity",
                 Html("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\"><title>\xC3\xA9</title>",
                      "<a href=t.mp3>"),
                 "http://music.example.com/play/t.mp3", AudioSignal::Link, "\xE8\x8C\x85"},
        PageCase{"GbkFromContentType", Html("<title>\xC3\xA9</title>", "<a href=t.mp3>"),
                 "http://music.example.com/play/t.mp3", AudioSignal::Link, "\xE8\x8C\x85",
                 "text/html; charset=\"GBK\""},
        PageCase{"MetaCharsetBeatsContentType", Html("<meta charset=utf-8><title>\xC3\xA9</title>", "<a href=t.mp3>"),
                 "http://music.example.com/play/t.mp3", AudioSignal::Link, "\xC3\xA9", "text/html; charset=gbk"},
        PageCase{"DeclaredUtf8WithBadBytes", Html("<meta charset=utf-8><title>a\xB0z</title>", "<a href=t.mp3>"),
                 "http://music.example.com/play/t.mp3", AudioSignal::Link, "a\xEF\xBF\xBDz"},
        PageCase{"GbkOgTitleWithEntity",
                 Html("<meta charset=gbk><meta property=\"og:title\" content=\"" DANCE_GBK "&#12288;&lt;1&gt;\">",
                      "<a href=t.mp3>"),
                 "http://music.example.com/play/t.mp3", AudioSignal::Link, DANCE_UTF8 "\xE3\x80\x80<1>"}),
    [](const auto& info) { return std::string(info.param.name); });

// No audio on these pages: the finder gives nothing rather than a guess.
INSTANTIATE_TEST_SUITE_P(
    Nothing, GenericFinderPages,
    ::testing::Values(
        PageCase{"OnlyAnImageInOgImage",
                 Html(R"(<title>x</title><meta property="og:image" content="http://a/cover.jpg">)"), "", std::nullopt,
                 "x"},
        PageCase{"OnlyAScriptAddress",
                 Html(R"(<script src="player.js"></script>)", R"(<script>var url="/js/player.js";</script>)"), "",
                 std::nullopt, ""},
        PageCase{"OnlyAJavascriptLink", Html("", R"html(<a href="javascript:play('x.mp3')">play</a>)html"), "",
                 std::nullopt, ""},
        PageCase{"AudioOnlyInsideHtmlComment",
                 Html("<!-- <meta property=\"og:audio\" content=\"http://a/old.mp3\"> -->",
                      "<!--<a href=\"old.mp3\">--><p>gone</p>"),
                 "", std::nullopt, ""},
        PageCase{"AudioOnlyInScriptComments",
                 Html("", "<script>// var url = 'old.mp3';\n/* file: \"old.m4a\" */</script>"), "", std::nullopt,
                 ""},
        PageCase{"AudioOnlyAsTextOfATitle", Html("<title><a href=t.mp3></title>"), "", std::nullopt,
                 "<a href=t.mp3>"},
        PageCase{"AudioAtAnAddressOfNoWebScheme", "ID3\x04", "", std::nullopt, "", "audio/mpeg", "file:///m/a.mp3"},
        PageCase{"FtpLink", Html("", R"(<a href="ftp://a/x.mp3">)"), "", std::nullopt, ""},
        // No request carries a zero byte, and no title holds one.
        PageCase{"ZeroByteInAddress", Html("<title>a\0b</title>"s, "<audio src=\"x\0.mp3\">"s), "", std::nullopt,
                 "ab"},
        PageCase{"Utf16PageStartsLikeAFrameSync", std::string("\xFF\xFE<\0h\0", 6), "", std::nullopt, ""},
        PageCase{"BrokenJsonLd", Html(R"(<script type="application/ld+json">{"@type":"AudioObject","contentUrl":</script>)"),
                 "", std::nullopt, ""},
        PageCase{"JsonLdNestedPastTheLimit",
                 Html("<script type=\"application/ld+json\">" + std::string(100000, '[') + "</script>"), "",
                 std::nullopt, ""},
        PageCase{"Empty", "", "", std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A quote left open in one tag holds that tag's value to the page's end,
// but the walk goes on after the tag's name: the rest of the page still
// counts.
TEST(GenericFinderMarkup, AnUnclosedQuoteSwallowsOnlyItsOwnTag) {
  // The quote after title= runs to the quote after href=, so the div's value is `open><a href=`.
  // Then x.mp3 is read as a bare attribute name of the div and the next ">" ends the div. So x.mp3
  // is never a link, and the real <a> that follows gives y.mp3.
  const std::string page = Html("", "<div title=\"open><a href=\"x.mp3>text</a><a href=y.mp3>");
  // With no content type, the page is judged by its bytes; the skeleton's "<!DOCTYPE" is not
  // audio, so the markup signals decide.
  EXPECT_EQ(FindAudioInPage(kPage, std::nullopt, page).audioAddress, "http://music.example.com/play/y.mp3");
}

// A tag the finder does not read is text to it, whatever letter its name
// starts with: a "<" inside its name opens a tag as anywhere else.
TEST(GenericFinderMarkup, ATagItDoesNotReadIsText) {
  // These names share first letters with tags the finder does read, such as a, meta, source and
  // title or textarea. A read that decided on the first letter or two would take them for those
  // tags and miss the link.
  for (const std::string_view name : {"span", "div", "img", "td", "sup", "ab", "me", "tr"}) {
    // For "span" the page holds "<span<a href=x.mp3>", and only treating the second "<" as a new
    // tag's start yields the expected link.
    const std::string page = Html("", "<" + std::string(name) + "<a href=x.mp3>");
    EXPECT_EQ(FindAudioInPage(kPage, std::nullopt, page).audioAddress, "http://music.example.com/play/x.mp3")
        << name;
  }
}

// The walk finds the "<"s of a page 64 bytes at a time: a tag is found
// wherever it starts, across those blocks and in the last, partial one.
TEST(GenericFinderMarkup, FindsATagAtEveryOffset) {
  // Offsets 0 to 199 put the comment's "<" at every place in the first three 64-byte blocks and
  // into the fourth. Offset 63 makes it the last byte of block 0, and offset 64 the first of block
  // 1, so "-->" and the real <a> also cross block edges.
  for (std::size_t offset = 0; offset < 200; ++offset) {
    // The middle part is 39 bytes and the trailing y's number offset % 70. Offset 0 gives a
    // 39-byte page that is all one partial block, and offset 130 adds 60 y's, so the last block's
    // length varies too. The commented-out old.mp3 must never win.
    const std::string page = std::string(offset, 'x') + "<!-- <a href=old.mp3> --><a href=x.mp3>" + std::string(offset % 70, 'y');
    EXPECT_EQ(FindAudioInPage(kPage, std::nullopt, page).audioAddress, "http://music.example.com/play/x.mp3")
        << offset;
  }
}

// Old player pages wrap their script in "<!--" for browsers that had none;
// the wrapper does not hide the script.
TEST(GenericFinderScripts, AnOldCommentWrapperDoesNotHideTheScript) {
  // The wrapper opens with "<!--" and closes with "//-->", whose "-->" comes before </script>. The
  // escaped script therefore ends at its own end tag, and the quoted mp3 value is read by the
  // Script signal.
  const std::string page = Html("", "<script type=\"text/javascript\"><!--\nvar mp3 = \"u.mp3\";\n//--></script>");
  EXPECT_EQ(FindAudioInPage(kPage, std::nullopt, page).audioAddress, "http://music.example.com/play/u.mp3");
}

// Every signal before Link is given a distinct way to fail, so that each note can be checked
// against the exact wording it must have.
TEST(GenericFinderTrace, SaysWhyEachSignalWasPassedOver) {
  // The og:audio content is a javascript: address, the JSON-LD script holds only "[", which is not
  // valid JSON, and the <audio> has neither src nor <source>. Only the link to /v.mp3 is usable.
  const std::string page =
      Html(R"html(<meta property="og:audio" content="javascript:x()"><script type="application/ld+json">[</script>)html",
           R"(<audio></audio><a href="/v.mp3">)");
  // Passing "text/html" makes the first entry name the given type; with no type given its note
  // would have to say something else.
  const GenericFind find = FindAudioInPage(kPage, "text/html", page);
  // The match is at Link, and a full-length trace means Link is the last of kAudioSignals, which
  // index 9 below confirms: ten signals, all of them tried.
  ASSERT_EQ(find.trace.size(), kAudioSignals.size());
  // The type is quoted as given, with no parameters, which this page has none of.
  EXPECT_EQ(find.trace[0].note, "Content-Type \"text/html\" is not audio");
  // The note counts the og:audio metas, says why none was taken, and quotes the first rejected
  // content.
  EXPECT_EQ(find.trace[1].note, "1 og:audio meta, none an http or https address (first \"javascript:x()\")");
  EXPECT_EQ(find.trace[2].note, "no twitter:player:stream meta");
  // The note counts the JSON-LD scripts and, in brackets, how many of them failed to parse: the
  // lone "[" here.
  EXPECT_EQ(find.trace[3].note,
            "1 JSON-LD script, no contentUrl of an AudioObject or a MusicRecording's audio (1 not valid JSON)");
  // The <audio> element is present but has no src and holds no <source>, so both halves of the
  // signal are reported as missing.
  EXPECT_EQ(find.trace[4].note, "no <audio src>; no <source src> inside <audio>");
  EXPECT_EQ(find.trace[5].note, "no <param> named URL, FileName or src");
  EXPECT_EQ(find.trace[6].note, "no <embed src> or <bgsound src>");
  EXPECT_EQ(find.trace[7].note, "no flashvars");
  // The note lists the keys the Script signal looks for; a quoted value under any other key is not
  // a candidate.
  EXPECT_EQ(find.trace[8].note, "no quoted value of file, url, src, mp3, m4a or audio");
  EXPECT_TRUE(find.trace[9].matched);
  // A matched entry's note is the resolved address itself: "/v.mp3" against kPage is taken from
  // the host's root, not from /play/.
  EXPECT_EQ(find.trace[9].note, "http://music.example.com/v.mp3");
}

}  // namespace
}  // namespace tunelark
