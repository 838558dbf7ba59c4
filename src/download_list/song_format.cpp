/*
 * Names the song formats for the settings and state files, gives a chosen file name the extension
 * of the target format, and turns the list's finishing choice into the audio request used by the
 * song's path.
 */
#include "download_list/song_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "text/utf8_path.h"

namespace tunelark {
namespace {

constexpr std::array<std::pair<SongFormat, std::string_view>, 3> kFormatNames{{
    {SongFormat::Keep, "keep"},
    {SongFormat::Mp3, "mp3"},
    {SongFormat::M4a, "m4a"},
}};

}  // namespace

std::string_view SongFormatName(SongFormat format) {
  for (const auto& [known, name] : kFormatNames) {
    if (known == format) return name;
  }
  return {};
}

std::optional<SongFormat> SongFormatNamed(std::string_view name) {
  for (const auto& [format, known] : kFormatNames) {
    if (known == name) return format;
  }
  return std::nullopt;
}

std::filesystem::path NameInFormat(const std::filesystem::path& name, SongFormat format) {
  if (format == SongFormat::Keep) return name;
  const std::string_view extension = SongFormatName(format);
  const std::string has = PathUtf8(name.extension());
  const auto sameLetter = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  // A match is a dot followed by the format name, compared letter by letter without regard to
  // case: ".MP3" matches "mp3", ".mp3a" does not.
  if (has.size() == extension.size() + 1 && std::equal(extension.begin(), extension.end(), has.begin() + 1, sameLetter)) {
    return name;
  }
  std::filesystem::path renamed = name;
  // replace_extension swaps the old extension or adds one: "夜色.wma" becomes "夜色.mp3", and "夜色"
  // becomes "夜色.mp3".
  renamed.replace_extension(Utf8Path(extension));
  return renamed;
}

AudioRequest AudioRequestOf(const SongAudioChoice& finish) {
  AudioRequest settings;
  settings.extract = finish.format != SongFormat::Keep;
  if (settings.extract) settings.format = SongFormatName(finish.format);
  // Worked cases: MP3 with even loudness gets normalize and no ReplayGain. M4a or Keep with even
  // loudness gets ReplayGain tags only. Without even loudness a song gets neither.
  settings.normalize = finish.format == SongFormat::Mp3 && finish.evenLoudness;
  settings.replayGain = finish.evenLoudness && !settings.normalize;
  return settings;
}

}  // namespace tunelark
