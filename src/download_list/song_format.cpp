#include "download_list/song_format.h"

#include <array>
#include <utility>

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

AudioRequest AudioRequestOf(const SongAudioChoice& finish) {
  AudioRequest settings;
  settings.extract = finish.format != SongFormat::Keep;
  if (settings.extract) settings.format = SongFormatName(finish.format);
  settings.normalize = finish.format == SongFormat::Mp3 && finish.evenLoudness;
  settings.replayGain = finish.evenLoudness && !settings.normalize;
  return settings;
}

}  // namespace tunelark
