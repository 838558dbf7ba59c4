#include "cli/playlist_items.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace tunelark {
namespace {

// A whole signed number, and not 0: a place is counted from 1 either way.
std::optional<long> PlaceOf(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

// "A", "A-B", "A:B" or "A:B:STEP", any of A, B, STEP left out but the lone
// A. A leading "-" belongs to A's number: "-3-" is from the third last on.
std::optional<ItemRange> RangeOf(std::string_view part) {
  if (part.empty()) return std::nullopt;
  const std::size_t split = part.starts_with(':') ? 0 : part.find_first_of("-:", 1);
  if (split == std::string_view::npos) {
    const std::optional<long> place = PlaceOf(part);
    if (!place) return std::nullopt;
    return ItemRange{place, place, 1};
  }
  ItemRange range;
  const std::string_view first = part.substr(0, split);
  std::string_view rest = part.substr(split + 1);
  if (!first.empty() && !(range.first = PlaceOf(first))) return std::nullopt;
  const std::size_t stepAt = rest.find(':');
  if (stepAt != std::string_view::npos) {
    const std::optional<long> step = PlaceOf(rest.substr(stepAt + 1));
    if (!step) return std::nullopt;
    range.step = *step;
    rest = rest.substr(0, stepAt);
  }
  if (!rest.empty() && !(range.last = PlaceOf(rest))) return std::nullopt;
  return range;
}

// A place as a 1-based one from the start; 0 or less before the first,
// where a range's steps still count from.
long FromStart(long place, std::size_t count) { return place > 0 ? place : static_cast<long>(count) + 1 + place; }

}  // namespace

std::optional<PlaylistItems> ParsePlaylistItems(std::string_view spec) {
  PlaylistItems items;
  for (;;) {
    const std::size_t comma = spec.find(',');
    const std::optional<ItemRange> range = RangeOf(spec.substr(0, comma));
    if (!range) return std::nullopt;
    items.ranges.push_back(*range);
    if (comma == std::string_view::npos) return items;
    spec.remove_prefix(comma + 1);
  }
}

std::vector<std::size_t> PickedPlaces(const PlaylistItems& items, std::size_t count) {
  std::vector<std::size_t> picked;
  std::set<long> seen;
  const long total = static_cast<long>(count);
  for (const ItemRange& range : items.ranges) {
    const bool down = range.step < 0;
    const long stride = down ? -range.step : range.step;
    long first = range.first ? FromStart(*range.first, count) : (down ? total : 1);
    long last = range.last ? FromStart(*range.last, count) : (down ? 1 : total);
    // Steps that fall outside the songs are skipped in one go, so that
    // "1-999999999" costs no more than the songs there are.
    if (down) {
      if (first > total) first -= (first - total + stride - 1) / stride * stride;
      last = std::max(last, 1L);
    } else {
      if (first < 1) first += (1 - first + stride - 1) / stride * stride;
      last = std::min(last, total);
    }
    for (long place = first; down ? place >= last : place <= last; place += range.step) {
      if (place >= 1 && place <= total && seen.insert(place).second) picked.push_back(static_cast<std::size_t>(place));
    }
  }
  return picked;
}

}  // namespace tunelark
