/*
 * Tells the four playlist formats apart by their first bytes and reads their entries by plain
 * string searches, not by an XML or INI parser. PlaylistKindOf picks the kind, and FirstSongOf or
 * SongsOf, given that kind, hands the body to that format's reader. Every First and Songs reader
 * pair shares the tag, attribute and line helpers but applies its format's rules on its own, so a
 * change to one format's rules belongs in both. Addresses come back as written, only blanks at
 * their ends trimmed.
 */
#include "resolver/generic/playlist.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "resolver/generic/audio_signal.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

constexpr std::array<std::string_view, 7> kPlaylistExtensions = {".asx", ".wax", ".wvx", ".m3u",
                                                                 ".m3u8", ".pls", ".xspf"};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The body from its first byte that is no blank and no byte order mark.
std::string_view Start(std::string_view body) {
  // The byte order mark is looked for only at the very first byte, before any blanks are skipped.
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  while (!body.empty() && IsAsciiSpace(body.front())) body.remove_prefix(1);
  return body;
}

// Each line of `body` in turn, blanks at its ends trimmed, to `take`, until
// it answers true.
template <typename Take>
void EachLine(std::string_view body, Take take) {
  while (!body.empty()) {
    // CR and LF each end a line, so CRLF yields an empty line between them, which every caller
    // passes over.
    const std::size_t end = body.find_first_of("\r\n");
    if (take(Trimmed(body.substr(0, end)))) return;
    // A last line without a line break has already gone to `take`.
    if (end == std::string_view::npos) return;
    body.remove_prefix(end + 1);
  }
}

// Where `name` (lower-case) opens a tag in `text` from `from` on, in any
// case, followed by a blank, "/" or ">"; npos when nowhere.
std::size_t FindTag(std::string_view text, std::string_view name, std::size_t from = 0) {
  // After a '<' that does not match, the search goes on from the next byte. A name at the very end
  // of the text is not found, since the byte after it must be there.
  for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const std::size_t after = at + 1 + name.size();
    if (after < text.size() && EqualsIgnoringAsciiCase(text.substr(at + 1, name.size()), name) &&
        (IsAsciiSpace(text[after]) || text[after] == '/' || text[after] == '>')) {
      return at;
    }
  }
  return std::string_view::npos;
}

// The value of the attribute `name` of the tag at `at`, quoted either way
// or not at all.
std::optional<std::string> AttributeOf(std::string_view text, std::size_t at, std::string_view name) {
  // The tag runs to its first '>', or to the end of the text when none comes.
  const std::size_t close = text.find('>', at);
  const std::string_view tag = text.substr(at, close == std::string_view::npos ? text.size() - at : close - at);
  for (std::size_t i = 0; i + name.size() < tag.size(); ++i) {
    // A name counts only after a blank, so "data-href" is not "href", and "hrefx" fails at the "="
    // check below.
    if (!IsAsciiSpace(tag[i]) || !EqualsIgnoringAsciiCase(tag.substr(i + 1, name.size()), name)) continue;
    std::size_t j = i + 1 + name.size();
    while (j < tag.size() && IsAsciiSpace(tag[j])) ++j;
    if (j >= tag.size() || tag[j] != '=') continue;
    ++j;
    while (j < tag.size() && IsAsciiSpace(tag[j])) ++j;
    if (j < tag.size() && (tag[j] == '"' || tag[j] == '\'')) {
      const std::size_t end = tag.find(tag[j], j + 1);
      // An unclosed quote ends the search with no value; later attributes are not tried.
      if (end == std::string_view::npos) return std::nullopt;
      return std::string(tag.substr(j + 1, end - j - 1));
    }
    std::size_t end = j;
    while (end < tag.size() && !IsAsciiSpace(tag[end]) && tag[end] != '/') ++end;
    return std::string(tag.substr(j, end - j));
  }
  return std::nullopt;
}

PlaylistSong FirstOfAsx(std::string_view body) {
  // The first <ref> that has an href gives the song; a <ref> without one is passed over.
  for (std::size_t at = FindTag(body, "ref"); at != std::string_view::npos; at = FindTag(body, "ref", at + 1)) {
    if (auto href = AttributeOf(body, at, "href")) return {std::move(href), false};
  }
  return {};
}

PlaylistSong FirstOfXspf(std::string_view body) {
  const std::size_t at = FindTag(body, "location");
  if (at == std::string_view::npos) return {};
  // The song is the text from this <location>'s ">" to the next "<", trimmed. Only the first
  // <location> is read, so an empty one gives an empty address rather than none.
  const std::size_t open = body.find('>', at);
  if (open == std::string_view::npos) return {};
  const std::size_t close = body.find('<', open + 1);
  return {std::string(Trimmed(body.substr(open + 1, close == std::string_view::npos ? close : close - open - 1))),
          false};
}

PlaylistSong FirstOfM3u(std::string_view body) {
  PlaylistSong song;
  // HLS is told by #EXT-X-TARGETDURATION anywhere in the body, checked before any line, so an HLS
  // playlist never yields an address.
  if (body.find("#EXT-X-TARGETDURATION") != std::string_view::npos) {
    song.stream = true;
    return song;
  }
  EachLine(body, [&](std::string_view line) {
    // Blank lines and "#" lines such as #EXTM3U and #EXTINF are passed over; the first other line
    // is the song and stops the walk.
    if (line.empty() || line.front() == '#') return false;
    song.address = std::string(line);
    return true;
  });
  return song;
}

// The entry File1= names, else the first FileN= there is.
PlaylistSong FirstOfPls(std::string_view body) {
  PlaylistSong song;
  EachLine(body, [&](std::string_view line) {
    if (!StartsWithLowerAscii(line, "file")) return false;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    // These are the digits between "file" and "=", blanks trimmed: "File 1 = a.mp3" gives "1",
    // while "Files=" or "FileX=" is passed over.
    const std::string_view number = Trimmed(line.substr(4, equals - 4));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return false;
    // Leading zeros are dropped before the comparison with "1", so "File01=" is first and "File0="
    // is not.
    const bool first = number.find_first_not_of('0') != std::string_view::npos &&
                       number.substr(number.find_first_not_of('0')) == "1";
    // Until File1= is met, the first numbered entry is kept as a fallback: "File2=b" then
    // "File1=a" gives "a", and "File2=b" alone gives "b". Answering `first` stops the walk at
    // File1=.
    if (first || !song.address) song.address = std::string(Trimmed(line.substr(equals + 1)));
    return first;
  });
  return song;
}

}  // namespace

bool HasPlaylistExtension(std::string_view address) {
  // Query and fragment are cut first, so "list.pls?x=1" counts. An extension with only a "/"
  // before it, as in "/.pls", does not.
  const std::string_view path = address.substr(0, address.find_first_of("?#"));
  for (const std::string_view extension : kPlaylistExtensions) {
    if (path.size() > extension.size() &&
        EqualsIgnoringAsciiCase(path.substr(path.size() - extension.size()), extension)) {
      return path[path.size() - extension.size() - 1] != '/';
    }
  }
  return false;
}

std::optional<PlaylistKind> PlaylistKindOf(std::string_view body, bool m3uExpected) {
  const std::string_view start = Start(body);
  // Each header is matched in any case at the body's start. An HLS playlist also opens with
  // #EXTM3U, so it is M3u here, and FirstSongOf later marks it as a stream.
  if (StartsWithLowerAscii(start, "#extm3u")) return PlaylistKind::M3u;
  if (StartsWithLowerAscii(start, "[playlist]")) return PlaylistKind::Pls;
  if (StartsWithLowerAscii(start, "<asx")) return PlaylistKind::Asx;
  // XSPF is XML: a declaration or a comment may come before its element.
  if (start.starts_with('<')) {
    // Only the first 1024 bytes are searched, so a longer declaration or comment hides the
    // element. Any other markup, such as an HTML page, is no playlist.
    const std::string_view head = start.substr(0, 1024);
    if (FindTag(head, "playlist") != std::string_view::npos) return PlaylistKind::Xspf;
    if (FindTag(head, "asx") != std::string_view::npos) return PlaylistKind::Asx;
    return std::nullopt;
  }
  // A headless M3U only when its first entry is an address: a page of
  // plain text (an error page, say) is none.
  if (!m3uExpected) return std::nullopt;
  const std::optional<std::string> first = FirstOfM3u(start).address;
  // A first entry holding "://" qualifies; a line of prose such as "Not Found" has neither "://"
  // nor an audio extension and does not.
  if (first && (first->find("://") != std::string::npos || HasAudioExtension(*first))) return PlaylistKind::M3u;
  return std::nullopt;
}

namespace {

std::vector<std::string> SongsOfAsx(std::string_view body) {
  std::vector<std::string> songs;
  // Every <ref> with an href is taken, in written order; one whose quote never closes gives no
  // song and is passed over.
  for (std::size_t at = FindTag(body, "ref"); at != std::string_view::npos; at = FindTag(body, "ref", at + 1)) {
    if (auto href = AttributeOf(body, at, "href")) songs.push_back(std::move(*href));
  }
  return songs;
}

std::vector<std::string> SongsOfXspf(std::string_view body) {
  std::vector<std::string> songs;
  for (std::size_t at = FindTag(body, "location"); at != std::string_view::npos;
       at = FindTag(body, "location", at + 1)) {
    const std::size_t open = body.find('>', at);
    // A <location> with no ">" after it ends the list. Empty ones are left out here, unlike in
    // FirstOfXspf.
    if (open == std::string_view::npos) break;
    const std::size_t close = body.find('<', open + 1);
    const std::string_view text = Trimmed(body.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
    if (!text.empty()) songs.emplace_back(text);
  }
  return songs;
}

std::vector<std::string> SongsOfM3u(std::string_view body) {
  std::vector<std::string> songs;
  // An HLS playlist gives no songs at all, not even its segment lines.
  if (body.find("#EXT-X-TARGETDURATION") != std::string_view::npos) return songs;
  EachLine(body, [&](std::string_view line) {
    if (!line.empty() && line.front() != '#') songs.emplace_back(line);
    return false;
  });
  return songs;
}

// A PLS numbers its entries, and a player plays them by number, not by the
// order the lines happen to be written in.
std::vector<std::string> SongsOfPls(std::string_view body) {
  std::vector<std::pair<unsigned long, std::string>> numbered;
  EachLine(body, [&](std::string_view line) {
    if (!StartsWithLowerAscii(line, "file")) return false;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view number = Trimmed(line.substr(4, equals - 4));
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // "File01" reads as 1. A number too large for unsigned long, or one holding any non-digit,
    // makes the line be passed over.
    if (number.empty() || error != std::errc{} || end != number.data() + number.size()) return false;
    numbered.emplace_back(value, std::string(Trimmed(line.substr(equals + 1))));
    return false;
  });
  // Entries are ordered by number, so "File10", "File2", "File1" come out as 1, 2, 10, and File0
  // comes first. The sort is stable, so entries that share a number keep their written order.
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> songs;
  for (auto& [number, address] : numbered) songs.push_back(std::move(address));
  return songs;
}

}  // namespace

std::vector<std::string> SongsOf(PlaylistKind kind, std::string_view body) {
  switch (kind) {
    case PlaylistKind::Asx: return SongsOfAsx(body);
    case PlaylistKind::M3u: return SongsOfM3u(body);
    case PlaylistKind::Pls: return SongsOfPls(body);
    case PlaylistKind::Xspf: return SongsOfXspf(body);
  }
  // This is reached only for a value outside the enum, which gives no songs.
  return {};
}

PlaylistSong FirstSongOf(PlaylistKind kind, std::string_view body) {
  switch (kind) {
    case PlaylistKind::Asx: return FirstOfAsx(body);
    case PlaylistKind::M3u: return FirstOfM3u(body);
    case PlaylistKind::Pls: return FirstOfPls(body);
    case PlaylistKind::Xspf: return FirstOfXspf(body);
  }
  // This is reached only for a value outside the enum, which gives neither an address nor a
  // stream.
  return {};
}

}  // namespace tunelark
