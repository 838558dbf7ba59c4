// Pages of many songs, each with the songs the finder must take from it, in
// order, and the links it must offer for a site's recipe.
#include "resolver/generic/songs_in_page.h"

#include "resolver/generic/html_scan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tunelark {
namespace {

using ::testing::ElementsAre;

constexpr const char* kPage = "http://music.example.com/top/100.html";

// One page and the audio addresses the finder must give for it, compared whole, so a missing,
// extra, repeated or reordered song fails the case.
struct ListCase {
  const char* name;
  std::string body;
  std::vector<std::string> addresses;  // expected, in order
  // Left empty, no type is passed, so the PLS, ASX and XSPF cases are expected to be known from
  // their bodies alone.
  std::optional<std::string> contentType = std::nullopt;
  std::string pageAddress = kPage;
};

// gtest prints a parameter through PrintTo; printing only the name keeps a failure's report short
// instead of dumping the whole page body.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class SongsInPages : public ::testing::TestWithParam<ListCase> {};

TEST_P(SongsInPages, GiveEverySongOnceInOrder) {
  const ListCase& c = GetParam();
  // The stored std::optional<std::string> is turned into std::optional<std::string_view> over the
  // same text; an absent type stays std::nullopt rather than becoming an empty view.
  const PageListing listing =
      SongsInPage(c.pageAddress, c.contentType ? std::optional<std::string_view>(*c.contentType) : std::nullopt, c.body);
  std::vector<std::string> addresses;
  // Only each song's audio address is gathered; titles are checked in a test of their own.
  for (const PageSong& song : listing.songs) addresses.push_back(song.audioAddress);
  EXPECT_EQ(addresses, c.addresses);
}

// Cases to note: a link to "/about.html" is no song, a repeated address keeps its first place, and
// upper-case tags and unquoted values still count; ".swf" and ".asx" embeds give nothing, while an
// object's URL param counts without an extension and the flashvars file value stops before
// "&amp;"; PLS entries follow their numbers, File1 before File2; an HLS segment list gives
// nothing; and a commented-out link is skipped.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SongsInPages,
    testing::Values(
        ListCase{"LinksToAudioFiles",
                 R"(<ol><li><a href="/s/1.mp3">一</a><li><a href="/about.html">关于</a>)"
                 R"(<li><a href='http://cdn.example.com/2.wma'>二</a><li><a href="/s/1.mp3">again</a>)"
                 R"(<li><A HREF=/s/3.m4a?x=1>三</A></ol>)",
                 {"http://music.example.com/s/1.mp3", "http://cdn.example.com/2.wma",
                  "http://music.example.com/s/3.m4a?x=1"}},
        ListCase{"SeveralAudioElements",
                 R"(<audio src="a.mp3"></audio><audio controls><source src="b.ogg"></audio>)"
                 R"(<audio src="c.mp3"></audio><a href="a.mp3">下载</a>)",
                 {"http://music.example.com/top/a.mp3", "http://music.example.com/top/b.ogg",
                  "http://music.example.com/top/c.mp3"}},
        ListCase{"JsonLdItemList",
                 R"(<script type="application/ld+json">{"@type":"ItemList","itemListElement":[)"
                 R"({"@type":"ListItem","position":1,"item":{"@type":"MusicRecording","name":"一","audio":{"@type":"AudioObject","contentUrl":"/j/1.mp3"}}},)"
                 R"({"@type":"ListItem","position":2,"item":{"@type":"MusicRecording","name":"二","audio":{"@type":"AudioObject","contentUrl":"/j/2.mp3"}}}]})"
                 R"(</script>)",
                 {"http://music.example.com/j/1.mp3", "http://music.example.com/j/2.mp3"}},
        ListCase{"JsonLdMusicAlbumAndPlaylist",
                 R"(<script type="application/ld+json">[{"@type":"MusicAlbum","track":[)"
                 R"({"@type":"MusicRecording","audio":{"@type":"AudioObject","contentUrl":"http://a.example.com/1.mp3"}}]},)"
                 R"({"@type":"MusicPlaylist","track":{"@type":"ItemList","itemListElement":[)"
                 R"({"@type":"MusicRecording","audio":{"@type":"AudioObject","contentUrl":"http://a.example.com/2.mp3"}}]}}])"
                 R"(</script>)",
                 {"http://a.example.com/1.mp3", "http://a.example.com/2.mp3"}},
        ListCase{"OldPlayersAndFlashvars",
                 R"(<object classid="clsid:6BF52A52-394A-11d3-B153-00C04F79FAA6"><param name="URL" value="/wmp/1"></object>)"
                 R"(<embed src="/e/2.wma" type="application/x-mplayer2"><embed src="/flash/player.swf">)"
                 R"(<embed src="/e/list.asx" type="application/x-mplayer2">)"
                 R"(<embed src="/flash/player.swf" flashvars="file=/f/3.mp3&amp;autostart=1">)",
                 {"http://music.example.com/wmp/1", "http://music.example.com/e/2.wma",
                  "http://music.example.com/f/3.mp3"}},
        ListCase{"M3uPlaylist", "#EXTM3U\n#EXTINF:1,一\nhttp://a.example.com/1.mp3\n\n2.mp3\n",
                 {"http://a.example.com/1.mp3", "http://music.example.com/list/2.mp3"}, "audio/x-mpegurl",
                 "http://music.example.com/list/all.m3u"},
        ListCase{"PlsByItsNumbers", "[playlist]\nFile2=http://a.example.com/2.mp3\nFile1=http://a.example.com/1.mp3\n",
                 {"http://a.example.com/1.mp3", "http://a.example.com/2.mp3"}},
        ListCase{"AsxRefs", R"(<asx version="3.0"><entry><ref href="http://a.example.com/1.wma"/></entry>)"
                            R"(<entry><ref href="http://a.example.com/2.wma"/></entry></asx>)",
                 {"http://a.example.com/1.wma", "http://a.example.com/2.wma"}},
        ListCase{"XspfLocations", R"(<?xml version="1.0"?><playlist><trackList>)"
                                  R"(<track><location>http://a.example.com/1.ogg</location></track>)"
                                  R"(<track><location> http://a.example.com/2.ogg </location></track></trackList></playlist>)",
                 {"http://a.example.com/1.ogg", "http://a.example.com/2.ogg"}},
        ListCase{"AnHlsPlaylistIsNoList", "#EXTM3U\n#EXT-X-TARGETDURATION:10\nseg1.ts\nseg2.ts\n", {}},
        ListCase{"BaseHrefResolvesEachSong", R"(<base href="http://cdn.example.com/d/"><a href="1.mp3">1</a><a href="2.mp3">2</a>)",
                 {"http://cdn.example.com/d/1.mp3", "http://cdn.example.com/d/2.mp3"}},
        // Each kind where it stands, not grouped by kind; a JSON-LD list's
        // tracks together where the block stands; a song named twice at
        // its first place.
        ListCase{"KindsMixedInPageOrder",
                 R"(<a href="/m/1.mp3">一</a><audio src="/m/2.mp3"></audio>)"
                 R"(<object classid="clsid:6BF52A52-394A-11D3-B153-00C04F79FAA6"><param name="url" value="/m/3.wma"></object>)"
                 R"(<script type="application/ld+json">{"@type":"ItemList","itemListElement":[)"
                 R"({"@type":"MusicRecording","audio":{"@type":"AudioObject","contentUrl":"/m/4.mp3"}},)"
                 R"({"@type":"MusicRecording","audio":{"@type":"AudioObject","contentUrl":"/m/2.mp3"}},)"
                 R"({"@type":"MusicRecording","audio":{"@type":"AudioObject","contentUrl":"/m/5.mp3"}}]}</script>)"
                 R"(<embed src="/flash/p.swf" flashvars="mp3=/m/6.mp3"><a href="/m/7.mp3">七</a><a href="/m/4.mp3">四</a>)",
                 {"http://music.example.com/m/1.mp3", "http://music.example.com/m/2.mp3",
                  "http://music.example.com/m/3.wma", "http://music.example.com/m/4.mp3",
                  "http://music.example.com/m/5.mp3", "http://music.example.com/m/6.mp3",
                  "http://music.example.com/m/7.mp3"}},
        ListCase{"CommentedOutListIsNone", R"(<!-- <a href="/old/1.mp3">old</a> --><p>none</p>)", {}}));

// A site's ranking page links its songs' own pages: every link is offered,
// each once, absolute, in page order, for the recipe to try.
TEST(SongsInPageLinks, OffersEveryLinkOnceAbsolute) {
  // Every link here is an HTML page, so none is a song and each is offered instead; the
  // "javascript:" link is dropped, the second "/dance/play/1.html" adds nothing, and the link to
  // another host is kept.
  const PageListing listing = SongsInPage(
      "http://www.djkk.com/top.html", std::nullopt,
      R"html(<a href="/dance/play/1.html">1</a><a href="javascript:void(0)">x</a><a href="http://www.djkk.com/dance/play/2.html">2</a>)html"
      R"(<a href="/dance/play/1.html">1</a><a href="http://other.example.com/">o</a>)");
  // ElementsAre checks count and order, so the kept links must come in page order, with the
  // relative one made absolute against the page address.
  EXPECT_THAT(listing.links, ElementsAre("http://www.djkk.com/dance/play/1.html", "http://www.djkk.com/dance/play/2.html",
                                         "http://other.example.com/"));
  EXPECT_TRUE(listing.songs.empty());
}

// The order of a page's songs rests on each element's place in the page,
// which must not depend on how the page arrived.
TEST(SongsInPagePlaces, AreWhereEachElementBeginsForAnyCut) {
  // One of each candidate kind, plus a commented-out link that must yield no place; in "<a title"
  // the href follows another attribute, yet its place must still be where the tag begins.
  const std::string page =
      R"(<p>x</p><a href="/1.mp3">1</a><audio src="/2.mp3"></audio><!-- <a href="/no.mp3"> -->)"
      R"(<a title="t" href="/3.mp3">3</a><object><param name="src" value="/4.wma"></object>)"
      R"(<script type="application/ld+json">{"@type":"AudioObject","contentUrl":"/5.mp3"}</script>)"
      R"(<embed src="/6.wma" type="audio/x-ms-wma" flashvars="file=/7.mp3"><a href="/8.mp3">8</a>)";
  // Places are gathered list by list: links, audio sources, JSON-LD addresses, flashvars
  // addresses, then object params and embed sources, so the expected order below follows that
  // grouping, not the page.
  const auto places = [](const PageMarkup& markup) {
    std::vector<std::size_t> found;
    for (const CandidateList* list : {&markup.links, &markup.audioSources, &markup.jsonLdUrls, &markup.flashvarsAddresses}) {
      for (const CandidateList::Candidate& candidate : list->Kept()) found.push_back(candidate.place);
    }
    for (const PlayerAddress& player : markup.objectParams) found.push_back(player.place);
    for (const PlayerAddress& player : markup.embedSources) found.push_back(player.place);
    return found;
  };
  const std::vector<std::size_t> whole = places(ScanHtml(page, true));
  const auto at = [&](std::string_view text) { return page.find(text); };
  // Worked trace: the JSON-LD address takes the place of its "<script" and the flashvars address
  // that of its "<embed", while the object's source takes "<param", not "<object"; the one embed
  // counts twice, for its flashvars and as an embed source, so "<embed" appears twice.
  EXPECT_THAT(whole, ElementsAre(at("<a href=\"/1"), at("<a title"), at("<a href=\"/8"), at("<audio"),
                                 at("<script"), at("<embed"), at("<param"), at("<embed")));
  // Pieces of 1, 2, 3, 7 and 64 bytes cut tags, values and the comment at many points; with 7-byte
  // pieces "<a href" starts at offset 8, inside the second piece (bytes 7 to 13), and runs into
  // the third, yet its place must still be 8.
  for (const std::size_t piece : {1, 2, 3, 7, 64}) {
    HtmlScan scan(true);
    for (std::size_t from = 0; from < page.size(); from += piece) scan.Feed(std::string_view(page).substr(from, piece));
    // Each chunked scan must give exactly the places of the whole-string scan; the piece size
    // labels any failure.
    EXPECT_EQ(places(scan.Finish()), whole) << piece;
  }
}

// The link text "x" is not taken as the title; the file name is, with each %XX turned back into
// its byte and the ".mp3" extension dropped.
TEST(SongsInPageTitles, AreTheFileNamesWhereThePageGivesNone) {
  const PageListing listing =
      SongsInPage(kPage, std::nullopt, R"(<a href="/s/%E5%A4%9C%E8%89%B2.mp3">x</a>)");
  ASSERT_EQ(listing.songs.size(), 1U);
  EXPECT_EQ(listing.songs[0].title, "\xE5\xA4\x9C\xE8\x89\xB2");
}

}  // namespace
}  // namespace tunelark
