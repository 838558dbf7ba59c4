/*
 * Reads and writes the list's settings file as "key=value" lines. LoadSettings starts from the
 * defaults and hands the file's text to ReadSettings, which skips blank, comment and section lines
 * and passes every other line to ReadLine. ReadLine stores a value only when it is valid, so a bad
 * line leaves its setting untouched and is named in one notice. A file that exists but cannot be
 * read is moved aside and the defaults apply. SettingsText writes the same keys back, and
 * SaveSettings replaces the file in one atomic write.
 */
#include "download_list/list_settings.h"

#include <charconv>
#include <system_error>
#include <vector>

#include "car_stick/car_export_choices.h"
#include "platform/durable_file.h"
#include "platform/user_folders.h"
#include "text/ascii.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

constexpr std::string_view kFolderKey = "folder";
constexpr std::string_view kSongsAtOnceKey = "songs_at_once";
constexpr std::string_view kNameTemplateKey = "file_name_template";
constexpr std::string_view kWatchClipboardKey = "watch_clipboard";
constexpr std::string_view kFormatKey = "format";
constexpr std::string_view kEvenLoudnessKey = "even_loudness";
constexpr std::string_view kCarBitRateKey = "car_bitrate";
constexpr std::string_view kCarNamesKey = "car_names";
constexpr std::string_view kCarLoudnessKey = "car_even_loudness";

// Only these exact lowercase words count; "True" or "1" give nullopt.
std::optional<bool> Flag(std::string_view value) {
  if (value == "true") return true;
  if (value == "false") return false;
  return std::nullopt;
}

// Trims ASCII blanks at both ends; an all-blank text comes back empty.
std::string_view TrimmedBlanks(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Takes one "key=value" line into the settings; the reason when it cannot.
std::optional<std::string> ReadLine(std::string_view line, ListSettings& settings) {
  // The first "=" splits the line, so a value may itself hold one: "a = b=c" gives key "a" and
  // value "b=c".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "a line without \"=\"";
  const std::string_view key = TrimmedBlanks(line.substr(0, equals));
  const std::string_view value = TrimmedBlanks(line.substr(equals + 1));
  if (key == kFolderKey) {
    if (value.empty()) return "an empty folder";
    settings.folder = Utf8Path(value);
  } else if (key == kSongsAtOnceKey) {
    int count = 0;
    // The whole value must be digits within range: "3x" stops at 'x' and is refused, and "12"
    // parses but is above 8.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (error != std::errc{} || end != value.data() + value.size() || count < kMinSongsAtOnce ||
        count > kMaxSongsAtOnce) {
      return "songs at once is not a number from " + std::to_string(kMinSongsAtOnce) + " to " +
             std::to_string(kMaxSongsAtOnce);
    }
    settings.songsAtOnce = count;
  } else if (key == kNameTemplateKey) {
    // The template is checked before it is stored, so a refused one keeps the template as it was.
    if (auto failure = OutputTemplateError(value)) return "the file name template: " + *failure;
    settings.nameTemplate = value;
  } else if (key == kWatchClipboardKey) {
    const std::optional<bool> flag = Flag(value);
    if (!flag) return "clipboard watching is neither true nor false";
    settings.watchClipboard = *flag;
  } else if (key == kFormatKey) {
    // A format of a newer version (or a typo) converts nothing rather than
    // throwing away the user's other settings.
    settings.finish.format = SongFormatNamed(value).value_or(SongAudioChoice{}.format);
  } else if (key == kEvenLoudnessKey) {
    // Anything but true or false gives the default quietly, with no reason in the notice.
    settings.finish.evenLoudness = Flag(value).value_or(SongAudioChoice{}.evenLoudness);
  } else if (key == kCarBitRateKey) {
    // Only what the dialog offers; anything else, the default.
    settings.car.bitRate = kDefaultCarBitRate;
    for (const CarBitRateChoice& choice : kCarBitRateChoices) {
      if (value == std::to_string(choice.bitRate)) settings.car.bitRate = choice.bitRate;
    }
  } else if (key == kCarNamesKey) {
    settings.car.names = CarSettings{}.names;
    for (const CarNamesChoice& choice : kCarNamesChoices) {
      if (value == choice.name) settings.car.names = choice.names;
    }
  } else if (key == kCarLoudnessKey) {
    // Only on or off is kept: on always means kDefaultCarLoudness, and an unreadable flag takes
    // the default's on or off.
    const bool even = Flag(value).value_or(CarSettings{}.loudness.has_value());
    settings.car.loudness = even ? std::optional<double>(kDefaultCarLoudness) : std::nullopt;
  }
  // A key that no branch names also lands here, so unknown keys are passed over without a reason.
  return std::nullopt;
}

// Takes every line it can; one it cannot leaves that setting as it was and
// is named, by its number and text, in what comes back. A section header,
// as a hand-edited or foreign ini file has, holds no setting and is passed
// over like a comment.
std::vector<std::string> ReadSettings(std::string_view text, ListSettings& settings) {
  std::vector<std::string> passedOver;
  // number counts every line, blank and comment ones too, so it matches the line a text editor
  // shows.
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // When no newline is left, text empties and the loop ends; "a=1\n" gives only one line, with
    // no empty line after it.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    line = TrimmedBlanks(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    // Needs both brackets: a lone "[" goes on to ReadLine and is refused for having no "=".
    if (line.front() == '[' && line.back() == ']') continue;
    // ReadLine changes nothing of a line it cannot take.
    if (auto failure = ReadLine(line, settings)) {
      passedOver.push_back("line " + std::to_string(number) + " \"" + std::string(line) + "\": " + *failure);
    }
  }
  return passedOver;
}

}  // namespace

ListSettings DefaultListSettings() {
  ListSettings settings;
  // Every other field keeps the value ListSettings declares for it.
  settings.folder = MusicFolder();
  return settings;
}

std::string SettingsText(const ListSettings& settings) {
  std::string text = "# Tunelark's download list\n";
  text += std::string(kFolderKey) + '=' + PathUtf8(settings.folder) + '\n';
  text += std::string(kSongsAtOnceKey) + '=' + std::to_string(settings.songsAtOnce) + '\n';
  text += std::string(kNameTemplateKey) + '=' + settings.nameTemplate + '\n';
  text += std::string(kWatchClipboardKey) + '=' + (settings.watchClipboard ? "true" : "false") + '\n';
  text += std::string(kFormatKey) + '=' + std::string(SongFormatName(settings.finish.format)) + '\n';
  text += std::string(kEvenLoudnessKey) + '=' + (settings.finish.evenLoudness ? "true" : "false") + '\n';
  text += std::string(kCarBitRateKey) + '=' + std::to_string(settings.car.bitRate) + '\n';
  // car_names is written only when it matches an offered choice; otherwise the line is left out
  // and the next load keeps the default.
  for (const CarNamesChoice& choice : kCarNamesChoices) {
    if (choice.names == settings.car.names) text += std::string(kCarNamesKey) + '=' + std::string(choice.name) + '\n';
  }
  text += std::string(kCarLoudnessKey) + '=' + (settings.car.loudness ? "true" : "false") + '\n';
  return text;
}

LoadedSettings LoadSettings(const std::filesystem::path& file) {
  // Starting from the defaults means every key the file leaves out keeps its default.
  LoadedSettings loaded{DefaultListSettings(), std::nullopt};
  std::error_code error;
  // exists returns false when it cannot tell, so an unreachable file counts as absent and gives no
  // notice.
  if (!std::filesystem::exists(file, error)) return loaded;
  if (const std::optional<std::string> text = ReadWholeFile(file)) {
    const std::vector<std::string> passedOver = ReadSettings(*text, loaded.settings);
    // A file where every line was taken gives no notice at all.
    if (passedOver.empty()) return loaded;
    std::string notice = "In the settings " + PathUtf8(file) + ", what could not be used was passed over";
    for (const std::string& line : passedOver) notice += "; " + line;
    loaded.notice = notice + ". The rest was taken.";
    return loaded;
  }
  // SetAside returns the path the file was moved to, or nullopt when it could not move it.
  const std::optional<std::filesystem::path> aside = SetAside(file);
  loaded.notice = "The settings " + PathUtf8(file) + " could not be read; " +
                  (aside ? "they were kept as " + PathUtf8(*aside) : std::string("they could not be moved aside")) +
                  ", and the defaults apply.";
  return loaded;
}

Failure SaveSettings(const std::filesystem::path& file, const ListSettings& settings) {
  // The whole text replaces the file at once, so a failed save leaves the old file whole.
  if (auto failure = WriteFileAtomically(file, SettingsText(settings))) {
    return "cannot save the settings " + PathUtf8(file) + ": " + *failure;
  }
  return std::nullopt;
}

}  // namespace tunelark
