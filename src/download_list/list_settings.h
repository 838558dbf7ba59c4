// The download list's settings: tunelark.conf in the settings folder, one
// "key=value" a line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "car_stick/car_settings.h"
#include "download_list/list_limits.h"
#include "song/output_template.h"
#include "download_list/song_format.h"
#include "net/failure.h"

namespace tunelark {

inline constexpr std::string_view kSettingsFileName = "tunelark.conf";

struct ListSettings {
  std::filesystem::path folder;  // where songs go
  int songsAtOnce = kDefaultSongsAtOnce;
  std::string nameTemplate{kDefaultOutputTemplate};
  bool watchClipboard = false;
  // Applied to every downloaded song that was not given its own format.
  SongAudioChoice finish;
  // The last choices of the export to a car stick: bit rate, names and
  // loudness, offered again the next time.
  CarSettings car;
};

// The settings a first start has: songs go to the music folder.
ListSettings DefaultListSettings();

std::string SettingsText(const ListSettings& settings);

struct LoadedSettings {
  ListSettings settings;
  // Set when a line could not be used, naming each such line by its number
  // and text: its setting keeps the default and every other line is taken.
  // A file that cannot be read at all is kept aside as FILE.bad and the
  // defaults apply. UTF-8, for the user.
  std::optional<std::string> notice;
};

// The defaults when there is no file yet. Keys this version does not know
// are passed over, so that an older program reads a newer file; so are
// formats it does not know, which leave the song's file as it comes.
LoadedSettings LoadSettings(const std::filesystem::path& file);

// The reason when the file could not be written.
Failure SaveSettings(const std::filesystem::path& file, const ListSettings& settings);

}  // namespace tunelark
