/*
 * Turns any UTF-8 text into one file name: ReplaceUnsafeCharacters swaps each unusable character
 * for kStandIn, Trim strips dots and blanks from both ends, a Windows device name gets kStandIn
 * after its stem, and CutToLimit shortens the result to kMaxSongFileNameBytes on a character
 * boundary while keeping a short extension. SafeFileName runs these in that order and trims once
 * more at the end. SongFileTitle tries the title first and, when that leaves nothing, the file
 * name in the audio address.
 */
#include "download/safe_file_name.h"

#include <array>

#include "audio/kind/address_segment.h"
#include "text/ascii.h"
#include "text/utf8.h"

namespace tunelark {
namespace {

constexpr char kStandIn = '_';
constexpr std::string_view kForbiddenOnWindows = "<>:\"/\\|?*";
// An extension longer than this is taken for part of the title when a name
// must be cut.
constexpr std::size_t kLongestKeptExtension = 16;

constexpr std::array<std::string_view, 4> kDeviceNames = {"con", "prn", "aux", "nul"};
constexpr std::array<std::string_view, 2> kNumberedDeviceNames = {"com", "lpt"};

bool IsTrimmed(char c) { return c == '.' || c == ' '; }

// Windows opens a device for these whatever extension follows them.
bool IsDeviceName(std::string_view name) {
  // Only the part before the first dot counts, so "con.txt" and "nul.tar.gz" match; with no dot,
  // find gives npos and the whole name is the stem.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  const std::string lower = LowerAscii(stem);
  for (std::string_view device : kDeviceNames) {
    if (lower == device) return true;
  }
  for (std::string_view device : kNumberedDeviceNames) {
    // Exactly one digit after the stem: "com1" and "lpt9" match, while "com10" is five bytes and
    // does not.
    if (lower.size() == 4 && lower.starts_with(device) && lower[3] >= '0' && lower[3] <= '9') return true;
  }
  return false;
}

// Every character kept as it is, or one stand-in for it.
std::string ReplaceUnsafeCharacters(std::string_view name) {
  std::string safe;
  safe.reserve(name.size());
  while (!name.empty()) {
    // A length of 0 is taken to mean the byte starts no valid sequence; exactly one byte is then
    // consumed, so each such byte becomes one kStandIn and the loop always advances.
    const std::size_t length = Utf8SequenceLength(name);
    if (length == 0 || IsControlCharacter(name.substr(0, length)) ||
        (length == 1 && kForbiddenOnWindows.find(name.front()) != std::string_view::npos)) {
      safe += kStandIn;
      name.remove_prefix(length == 0 ? 1 : length);
    } else {
      safe.append(name.substr(0, length));
      name.remove_prefix(length);
    }
  }
  return safe;
}

std::string_view Trim(std::string_view name) {
  while (!name.empty() && IsTrimmed(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsTrimmed(name.back())) name.remove_suffix(1);
  return name;
}

// At most `limit` bytes of the front of valid UTF-8, ending on a character.
std::string_view CutOnCharacter(std::string_view text, std::size_t limit) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t length = Utf8SequenceLength(text.substr(end));
    // Stops at the first character that would end past `limit`, so a multi-byte character is never
    // split.
    if (end + length > limit) break;
    end += length;
  }
  return text.substr(0, end);
}

std::string CutToLimit(std::string name) {
  if (name.size() <= kMaxSongFileNameBytes) return name;
  const std::size_t dot = name.rfind('.');
  std::string_view extension;
  // The extension, dot included, is kept only if it has at most kLongestKeptExtension bytes; a
  // 300-byte "title.mp3" keeps ".mp3" and its stem is cut to kMaxSongFileNameBytes - 4 bytes.
  if (dot != std::string::npos && name.size() - dot <= kLongestKeptExtension) {
    extension = std::string_view(name).substr(dot);
  }
  std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
  // Trimming after the cut drops a blank or dot that the cut left next to the extension.
  stem = Trim(CutOnCharacter(stem, kMaxSongFileNameBytes - extension.size()));
  return std::string(stem) + std::string(extension);
}

}  // namespace

std::string SafeFileName(std::string_view utf8Name) {
  std::string name(Trim(ReplaceUnsafeCharacters(utf8Name)));
  // kStandIn goes before the first dot or at the end: "nul.mp3" becomes "nul_.mp3", "con" becomes
  // "con_".
  if (IsDeviceName(name)) name.insert(name.find('.') == std::string::npos ? name.size() : name.find('.'), 1, kStandIn);
  // Trims again because a cut without a kept extension can end on a dot or blank.
  return std::string(Trim(CutToLimit(std::move(name))));
}

std::string SongFileTitle(std::string_view utf8Title, std::string_view audioAddress) {
  std::string title = SafeFileName(utf8Title);
  if (!title.empty()) return title;
  // Used only when the title made safe is empty.
  return SafeFileName(WithoutExtension(LastPathSegment(audioAddress)));
}

}  // namespace tunelark
