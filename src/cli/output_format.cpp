#include "cli/output_format.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "cli/song_record.h"
#include "text/utf8_path.h"
#include "net/fetch_limits.h"
#include "resolver/site_table.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace tunelark {
namespace {

using Json = nlohmann::ordered_json;

// Control characters of valid UTF-8 made blanks. With `keepLineBreaks`, CR,
// LF and CRLF each become one "\n" instead.
std::string CleanControls(std::string_view utf8, bool keepLineBreaks) {
  std::string clean;
  clean.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::size_t length = std::max<std::size_t>(Utf8SequenceLength(utf8), 1);
    const std::string_view character = utf8.substr(0, length);
    utf8.remove_prefix(length);
    if (keepLineBreaks && (character == "\r" || character == "\n")) {
      if (character == "\r" && utf8.starts_with('\n')) utf8.remove_prefix(1);
      clean += '\n';
    } else if (IsControlCharacter(character)) {
      clean += ' ';
    } else {
      clean += character;
    }
  }
  return clean;
}

std::string_view IconName(NoticeIcon icon) {
  switch (icon) {
    case StopIcon: return "stop";
    case InformationIcon: return "information";
    case NoIcon: break;
  }
  return "none";
}

std::string JsonLine(const Json& value) {
  // DisplayUtf8 already made every string valid UTF-8; replacing keeps a
  // slip there from ending the program in the middle of its output.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

// A measured figure to the digits that mean something, so that the JSON
// shows -9.03 rather than -9.029999999999999.
double Rounded(double value, int digits) {
  const double scale = std::pow(10.0, digits);
  return std::round(value * scale) / scale;
}

}  // namespace

std::string DisplayLine(std::string_view bytes) { return CleanControls(DisplayUtf8(bytes), false); }

std::string FormatNoticeMessage(std::string_view text) {
  std::string message = CleanControls(DisplayUtf8(text), true);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return "tunelark-cli: " + message + '\n';
}

std::string FormatRecord(const SongRecord& record, OutputMode mode) {
  const Resolution& resolution = record.Resolved();
  const SongResult& song = record.song;
  // The file of a song that came to nothing on the disk is not told of.
  const bool onDisk = record.TellsFile() && song.outcome != SongOutcome::Failed && !song.file.empty();
  switch (mode) {
    case OutputMode::Labelled:
      return "Title: " + DisplayLine(resolution.title) + "\nDownload: " + DisplayLine(resolution.audioAddress) + '\n' +
             (onDisk ? "File: " + DisplayLine(PathUtf8(song.file)) + '\n' : "");
    case OutputMode::TitleOnly:
      return DisplayLine(resolution.title) + '\n';
    case OutputMode::DownloadOnly:
      return DisplayLine(resolution.audioAddress) + '\n';
    case OutputMode::TitleAndDownload:
      return DisplayLine(resolution.title) + '\n' + DisplayLine(resolution.audioAddress) + '\n';
    case OutputMode::Json:
      break;
  }
  Json notices = Json::array();
  for (const ResolveNotice& notice : resolution.notices) {
    notices.push_back({{"text", DisplayUtf8(notice.text)},
                       {"title", DisplayUtf8(notice.title ? std::string_view(*notice.title) : kDefaultNoticeTitle)},
                       {"icon", IconName(notice.icon)}});
  }
  Json line = {{"address", DisplayUtf8(resolution.address)}, {"site", resolution.site.Key()}};
  // Only where the generic finder ran: the signal that gave the address, or
  // null.
  if (resolution.signal) line["signal"] = resolution.signal->empty() ? Json(nullptr) : Json(*resolution.signal);
  line["title"] = DisplayUtf8(resolution.title);
  line["download"] = DisplayUtf8(resolution.audioAddress);
  line["ok"] = record.Ok();
  line["notices"] = std::move(notices);
  if (record.place) {
    line["playlist_index"] = record.place->index;
    line["playlist_count"] = record.place->count;
  }
  // What a download manager must send for the media host to hand out the
  // file.
  line["http_headers"] = {{"Referer", DisplayUtf8(resolution.address)}, {"User-Agent", kUserAgent}};
  if (record.TellsFile()) {
    line["file"] = onDisk ? Json(DisplayUtf8(PathUtf8(song.file))) : Json(nullptr);
    if (const auto& audio = song.audio) {
      line["format"] = audio->format;
      line["duration"] = Rounded(audio->duration, 3);
      if (audio->loudness) line["loudness"] = Rounded(*audio->loudness, 2);
      if (audio->gain) line["gain"] = Rounded(*audio->gain, 2);
    }
  }
  return JsonLine(line);
}

std::string FormatSiteList(bool json) {
  if (json) {
    Json list = Json::array();
    for (std::size_t row = 0; row < SiteTable.size(); ++row) {
      list.push_back({{"index", row}, {"key", SiteTable[row].key}, {"label", DisplayUtf8(SiteTable[row].label)}});
    }
    return JsonLine(list);
  }
  std::string lines;
  for (std::size_t row = 0; row < SiteTable.size(); ++row) {
    lines += std::to_string(row) + '\t' + std::string(SiteTable[row].key) + '\t' +
             DisplayLine(SiteTable[row].label) + '\n';
  }
  return lines;
}

}  // namespace tunelark
