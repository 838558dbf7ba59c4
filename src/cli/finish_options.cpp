/*
 * Parses the -x audio format and quality arguments and lists the accepted formats. A format
 * matches kAudioFormats in any case. A quality is a whole number: a VBR level when it has no K
 * suffix and lies from 0 to kWorstVbrLevel, otherwise a bit rate checked against kLowestKilobits
 * and kHighestKilobits.
 */
#include "cli/finish_options.h"

#include <cctype>
#include <charconv>

namespace tunelark {
namespace {

// Bit rates a listener may ask for, in kbit/s: below it nothing is music,
// above it no lossy encoder goes.
constexpr long kLowestKilobits = 8;
constexpr long kHighestKilobits = 512;

}  // namespace

std::optional<std::string> ParseAudioFormat(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string_view format : kAudioFormats) {
    if (format == lower) return lower;
  }
  return std::nullopt;
}

std::optional<AudioQuality> ParseAudioQuality(std::string_view text) {
  const bool kilo = !text.empty() && (text.back() == 'K' || text.back() == 'k');
  if (kilo) text.remove_suffix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  AudioQuality quality;
  if (!kilo && value >= 0 && value <= kWorstVbrLevel) {
    quality.vbrLevel = static_cast<int>(value);
    return quality;
  }
  // For example, "192K" and "192000" both give 192 kilobits and a bit rate of 192000. A plain 20
  // beyond the VBR levels gives 0 kilobits and is refused.
  const long kilobits = kilo ? value : value / 1000;
  if (kilobits < kLowestKilobits || kilobits > kHighestKilobits) return std::nullopt;
  quality.bitRate = kilo ? value * 1000 : value;
  return quality;
}

std::string AudioFormatList() {
  std::string list;
  for (const std::string_view format : kAudioFormats) {
    if (!list.empty()) list += ", ";
    list += format;
  }
  return list;
}

}  // namespace tunelark
