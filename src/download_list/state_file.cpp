/*
 * Saves and loads the download list's state file. Saving turns each song into a JSON object, joins
 * the objects one to a line under a format version, and writes the text atomically. Loading parses
 * the text, refuses a newer version, and reads each song with small readers that keep defaults for
 * missing members. On any failure it drops the songs, sets the file aside and tells the user why.
 */
#include "download_list/state_file.h"

#include <cstdint>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/durable_file.h"
#include "text/utf8_path.h"
#include "net/wire_address.h"

namespace tunelark {
namespace {

using Json = nlohmann::json;

Json SongJson(const Song& song) {
  Json notices = Json::array();
  for (const SongNotice& notice : song.notices) notices.push_back({{"text", notice.text}, {"title", notice.title}});
  Json json = {
      {"page", EscapeUnsendableBytes(song.playPage)},
      {"site", song.siteKey},
      {"title", song.title},
      // Escaped as on the wire: an address may carry page bytes that are
      // no UTF-8, and the request is the same either way.
      {"audio", EscapeUnsendableBytes(song.audioAddress)},
      {"folder", PathUtf8(song.folder)},
      {"name", song.chosenName},
      {"file", PathUtf8(song.file)},
      {"state", StateName(song.state)},
      {"reason", song.reason},
      {"bytes", song.bytes},
      {"total", song.total ? Json(*song.total) : Json(nullptr)},
      {"notices", std::move(notices)},
      {"again", song.again},
      {"downloaded", song.downloaded},
  };
  // The format is written only for a song that has its own, so a song without one reads back with
  // none.
  if (song.format) json["format"] = SongFormatName(*song.format);
  return json;
}

// Each reader takes a member of the object, or fails on a wrong type; a
// missing member leaves the default.
bool ReadText(const Json& object, const char* key, std::string& out) {
  const auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

bool ReadPath(const Json& object, const char* key, std::filesystem::path& out) {
  std::string text;
  if (!ReadText(object, key, text)) return false;
  out = Utf8Path(text);
  return true;
}

bool ReadCount(const Json& object, const char* key, std::uint64_t& out) {
  const auto found = object.find(key);
  if (found == object.end()) return true;
  // Only non-negative integers are accepted: -1 or 1.5 fails the song.
  if (!found->is_number_unsigned()) return false;
  out = found->get<std::uint64_t>();
  return true;
}

bool ReadFlag(const Json& object, const char* key, bool& out) {
  const auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_boolean()) return false;
  out = found->get<bool>();
  return true;
}

bool ReadSong(const Json& object, Song& song) {
  if (!object.is_object()) return false;
  std::string state;
  // A song without a play page is refused, although other missing members are allowed. The chain
  // stops at the first member that fails.
  if (!ReadText(object, "page", song.playPage) || song.playPage.empty() || !ReadText(object, "site", song.siteKey) ||
      !ReadText(object, "title", song.title) || !ReadText(object, "audio", song.audioAddress) ||
      !ReadPath(object, "folder", song.folder) || !ReadText(object, "name", song.chosenName) ||
      !ReadPath(object, "file", song.file) || !ReadText(object, "state", state) ||
      !ReadText(object, "reason", song.reason) || !ReadCount(object, "bytes", song.bytes)) {
    return false;
  }
  // A missing state reads as an empty word, which StateNamed does not know, so the song fails
  // here.
  const std::optional<SongState> known = StateNamed(state);
  if (!known) return false;
  song.state = *known;
  // A total that is absent or null both mean the server did not say; any other value that is not
  // an unsigned number fails the song.
  if (const auto total = object.find("total"); total != object.end() && !total->is_null()) {
    if (!total->is_number_unsigned()) return false;
    song.total = total->get<std::uint64_t>();
  }
  if (!ReadFlag(object, "again", song.again) || !ReadFlag(object, "downloaded", song.downloaded)) return false;
  // A format of a newer version leaves the song to the list's setting.
  std::string format;
  if (!ReadText(object, "format", format)) return false;
  // An absent or unknown format leaves the song without a format of its own.
  song.format = SongFormatNamed(format);
  if (const auto notices = object.find("notices"); notices != object.end()) {
    if (!notices->is_array()) return false;
    for (const Json& item : *notices) {
      SongNotice notice;
      // One bad notice fails the song, and with it the whole file.
      if (!item.is_object() || !ReadText(item, "text", notice.text) || !ReadText(item, "title", notice.title)) {
        return false;
      }
      song.notices.push_back(std::move(notice));
    }
  }
  return true;
}

// Why the file cannot be used, or its songs.
std::optional<std::string> ReadSongs(std::string_view bytes, std::vector<Song>& songs) {
  // Parsing without exceptions: bad JSON comes back as a discarded value rather than throwing.
  const Json document = Json::parse(bytes, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return "it is not a download list";
  const auto version = document.find("version");
  if (version == document.end() || !version->is_number_integer()) return "it has no format version";
  // Any version at or below kStateFormatVersion is read.
  if (version->get<std::int64_t>() > kStateFormatVersion) return "a newer version of Tunelark wrote it";
  const auto list = document.find("songs");
  if (list == document.end() || !list->is_array()) return "it holds no songs";
  for (const Json& item : *list) {
    Song song;
    // One damaged song fails the whole file; LoadStateFile then clears the songs already pushed.
    if (!ReadSong(item, song)) return "a song in it is damaged";
    songs.push_back(std::move(song));
  }
  return std::nullopt;
}

}  // namespace

// A song a line: compact for a long list to load fast, readable all the
// same.
std::string StateJson(const std::vector<Song>& songs) {
  // The frame is written by hand so that each song sits on its own line: two songs give
  // {"version":1,"songs":[ then a newline, a song, a comma and newline, the other song, and a
  // newline before ]} and a final newline.
  std::string text = "{\"version\":" + std::to_string(kStateFormatVersion) + ",\"songs\":[";
  for (std::size_t i = 0; i < songs.size(); ++i) {
    text += i == 0 ? "\n" : ",\n";
    // Invalid UTF-8 in a text (a reason that names a path, say) becomes
    // U+FFFD rather than losing the whole list.
    text += SongJson(songs[i]).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  return text + "\n]}\n";
}

RestoredList LoadStateFile(const std::filesystem::path& file) {
  RestoredList restored;
  std::error_code error;
  // A missing file, or one whose existence cannot be checked, gives an empty list with no notice.
  if (!std::filesystem::exists(file, error)) return restored;
  const std::optional<std::string> bytes = ReadWholeFile(file);
  // A file that cannot be read and a file that cannot be parsed take the same path below.
  std::optional<std::string> failure = bytes ? ReadSongs(*bytes, restored.songs) : "it cannot be read";
  if (!failure) return restored;
  // Songs read before the bad one are dropped, so the list starts empty rather than partly filled.
  restored.songs.clear();
  const std::optional<std::filesystem::path> aside = SetAside(file);
  restored.notice = "The download list " + PathUtf8(file) + " could not be used (" + *failure + "); " +
                    (aside ? "it was moved aside to " + PathUtf8(*aside) : std::string("it could not be moved aside")) +
                    ", and the list starts empty.";
  return restored;
}

Failure SaveStateFile(const std::filesystem::path& file, const std::vector<Song>& songs) {
  if (auto failure = WriteFileAtomically(file, StateJson(songs))) {
    return "cannot save the download list " + PathUtf8(file) + ": " + *failure;
  }
  return std::nullopt;
}

}  // namespace tunelark
