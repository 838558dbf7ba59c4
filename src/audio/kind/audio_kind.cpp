/*
 * Tells a download's kind from three independent sources: the address's last path segment, the
 * Content-Type and the file's first bytes. Each maps to an extension through fixed tables or
 * signatures, giving nothing when none matches. Separate checks spot an HTML page by its media
 * type or its opening text. Every extension returned views a constant table or literal, so it
 * outlives the inputs.
 */
#include "audio/kind/audio_kind.h"

#include <array>
#include <utility>

#include "audio/kind/address_segment.h"
#include "text/ascii.h"

namespace tunelark {
namespace {

using Kind = std::pair<std::string_view, std::string_view>;

constexpr std::array<std::string_view, 11> kAddressExtensions = {"mp3", "m4a", "wma", "mp4", "flac", "ogg",
                                                                 "aac", "wav", "ape", "opus", "asf"};

// Matched exactly against the cleaned media type: "Audio/MPEG; charset=x" becomes "audio/mpeg" and
// gives mp3.
constexpr std::array<Kind, 16> kContentTypes = {{
    {"audio/mpeg", "mp3"},         {"audio/mp3", "mp3"},
    {"audio/x-mpeg", "mp3"},       {"audio/mp4", "m4a"},
    {"audio/x-m4a", "m4a"},        {"audio/m4a", "m4a"},
    {"video/mp4", "mp4"},          {"audio/x-ms-wma", "wma"},
    {"video/x-ms-asf", "wma"},     {"application/vnd.ms-asf", "wma"},
    {"audio/flac", "flac"},        {"audio/x-flac", "flac"},
    {"audio/ogg", "ogg"},          {"audio/aac", "aac"},
    {"audio/wav", "wav"},          {"audio/x-wav", "wav"},
}};

constexpr std::string_view kAsfHeader = "\x30\x26\xB2\x75\x8E\x66\xCF\x11";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::array<std::string_view, 4> kWebPageOpenings = {"<!doctype html", "<html", "<head", "<body"};

// The MPEG audio frame sync: a 0xFF byte, then a byte whose top three bits are set.
bool IsMpegFrameSync(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
}

}  // namespace

std::string MediaType(std::string_view contentType) {
  contentType = contentType.substr(0, contentType.find(';'));
  while (!contentType.empty() && IsAsciiSpace(contentType.front())) contentType.remove_prefix(1);
  while (!contentType.empty() && IsAsciiSpace(contentType.back())) contentType.remove_suffix(1);
  return LowerAscii(contentType);
}

std::optional<std::string_view> ExtensionOfAddress(std::string_view address) {
  const std::string_view segment = LastPathSegment(address);
  const std::size_t dot = segment.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  // Lowered so that "SONG.MP3" matches; the table's entry is returned, not a view into this
  // temporary string.
  const std::string extension = LowerAscii(segment.substr(dot + 1));
  for (std::string_view known : kAddressExtensions) {
    if (extension == known) return known;
  }
  return std::nullopt;
}

std::optional<std::string_view> ExtensionOfContentType(std::string_view contentType) {
  const std::string type = MediaType(contentType);
  for (const auto& [name, extension] : kContentTypes) {
    if (type == name) return extension;
  }
  return std::nullopt;
}

std::optional<std::string_view> ExtensionOfFirstBytes(std::string_view bytes) {
  if (bytes.starts_with("ID3") || IsMpegFrameSync(bytes)) return "mp3";
  // An MP4 file opens with a box whose four-byte size comes before the "ftyp" type; any such file
  // counts as m4a here, video too.
  if (bytes.size() >= 8 && bytes.substr(4, 4) == "ftyp") return "m4a";
  if (bytes.starts_with(kAsfHeader)) return "wma";
  if (bytes.starts_with("fLaC")) return "flac";
  if (bytes.starts_with("OggS")) return "ogg";
  return std::nullopt;
}

bool IsWebPageType(std::string_view contentType) {
  const std::string type = MediaType(contentType);
  return type == "text/html" || type == "application/xhtml+xml";
}

bool StartsLikeWebPage(std::string_view bytes) {
  // Blanks after the mark are skipped too, so a page opening with a newline still counts.
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  while (!bytes.empty() && IsAsciiSpace(bytes.front())) bytes.remove_prefix(1);
  for (std::string_view opening : kWebPageOpenings) {
    if (StartsWithLowerAscii(bytes, opening)) return true;
  }
  return false;
}

std::string_view ExtensionBeforeDownload(std::string_view audioAddress) {
  // Only the address is known before the download, so the other sources cannot be asked.
  return ExtensionOfAddress(audioAddress).value_or(kFallbackExtension);
}

}  // namespace tunelark
