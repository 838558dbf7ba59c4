#include "download_list/list_settings.h"

#include <charconv>
#include <system_error>

#include "platform/durable_file.h"
#include "platform/user_folders.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

constexpr std::string_view kFolderKey = "folder";
constexpr std::string_view kSongsAtOnceKey = "songs_at_once";
constexpr std::string_view kNameTemplateKey = "file_name_template";
constexpr std::string_view kWatchClipboardKey = "watch_clipboard";
constexpr std::string_view kFormatKey = "format";
constexpr std::string_view kEvenLoudnessKey = "even_loudness";

std::optional<bool> Flag(std::string_view value) {
  if (value == "true") return true;
  if (value == "false") return false;
  return std::nullopt;
}

// Takes one "key=value" line into the settings; the reason when it cannot.
std::optional<std::string> ReadLine(std::string_view line, ListSettings& settings) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "a line without \"=\"";
  const std::string_view key = line.substr(0, equals);
  const std::string_view value = line.substr(equals + 1);
  if (key == kFolderKey) {
    if (value.empty()) return "an empty folder";
    settings.folder = Utf8Path(value);
  } else if (key == kSongsAtOnceKey) {
    int count = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
    if (error != std::errc{} || end != value.data() + value.size() || count < kMinSongsAtOnce ||
        count > kMaxSongsAtOnce) {
      return "songs at once is not a number from " + std::to_string(kMinSongsAtOnce) + " to " +
             std::to_string(kMaxSongsAtOnce);
    }
    settings.songsAtOnce = count;
  } else if (key == kNameTemplateKey) {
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
    settings.finish.evenLoudness = Flag(value).value_or(SongAudioChoice{}.evenLoudness);
  }
  return std::nullopt;
}

std::optional<std::string> ReadSettings(std::string_view text, ListSettings& settings) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (auto failure = ReadLine(line, settings)) return failure;
  }
  return std::nullopt;
}

}  // namespace

ListSettings DefaultListSettings() {
  ListSettings settings;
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
  return text;
}

LoadedSettings LoadSettings(const std::filesystem::path& file) {
  LoadedSettings loaded{DefaultListSettings(), std::nullopt};
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return loaded;
  const std::optional<std::string> text = ReadWholeFile(file);
  ListSettings read = loaded.settings;
  const std::optional<std::string> failure = text ? ReadSettings(*text, read) : "it cannot be read";
  if (!failure) {
    loaded.settings = std::move(read);
    return loaded;
  }
  const std::optional<std::filesystem::path> aside = SetAside(file);
  loaded.notice = "The settings " + PathUtf8(file) + " could not be used (" + *failure + "); " +
                  (aside ? "they were kept as " + PathUtf8(*aside) : std::string("they could not be moved aside")) +
                  ", and the defaults apply.";
  return loaded;
}

Failure SaveSettings(const std::filesystem::path& file, const ListSettings& settings) {
  if (auto failure = WriteFileAtomically(file, SettingsText(settings))) {
    return "cannot save the settings " + PathUtf8(file) + ": " + *failure;
  }
  return std::nullopt;
}

}  // namespace tunelark
