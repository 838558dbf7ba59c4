/*
 * Turns an English reason back into its row's Chinese. ChineseReason tries kRows in order. Match
 * splits the text into the values of the row's slots, and SlotKinds tells which values are reasons
 * themselves. Those are put into Chinese by the same search before Fill sets every value into the
 * Chinese pattern. ReasonText uses Fill alone to build the English. A text no row matches comes
 * back unchanged.
 */
#include "text/reasons.h"

#include <array>
#include <optional>
#include <vector>

namespace tunelark {
namespace {

using namespace reasons;

// Tried in this order, the first that matches wins: a row whose English
// holds another's comes before it.
constexpr std::array kRows{
    &kHostNotFound,       &kProxyHostNotFound,   &kConnectionRefused,     &kTimedOut,
    &kCertificateRejected, &kSecureConnectionFailed, &kClosedWithoutAnswer, &kConnectionReset,
    &kTransferCutShort,   &kOutOfMemory,         &kTooManyRedirects,      &kBodyOverTheLimit,
    &kClientNotSetUp,     &kClientNotStarted,    &kNotWebAddress,         &kStatus,
    &kWebPageNotAudio,    &kBrokeOff,            &kEndedAt,               &kOtherRange,
    &kCannotContinue,     &kBytesOf,             &kBytes,                 &kTransferNotMade,
    &kNoFileName,         &kCannotWriteToDisk,   &kCannotWrite,           &kCannotOpen,
    &kCannotRename,       &kCannotMakeFolder,    &kNoAudioAddress,        &kCannotFetchPage,
    &kLiveStream,         &kCannotDownload,      &kNotPlayable,           &kCannotConvert,
    &kCannotAddToArchive, &kCannotAddToArchiveAtAll,
    &kNoAudioFormat,      &kNoAudioFormatAtAll,  &kCutShort,              &kProtectedWma,          &kStreamsUnreadable,
    &kNoAudioStream,      &kDoesNotDecode,       &kCannotCreateConverted, &kCannotWriteFile,
    &kCannotWriteReplayGain, &kModuleMissing,    &kBuildCannotConvert,
};

// Where the next slot of a pattern begins, and whether it is a reason.
struct Slot {
  std::size_t at;
  bool reason;
};

std::optional<Slot> NextSlot(std::string_view pattern) {
  // A "%" followed by anything but "s" or "r", or standing last, is plain text, and the search
  // goes on past it.
  for (std::size_t at = pattern.find('%'); at != std::string_view::npos; at = pattern.find('%', at + 1)) {
    if (at + 1 < pattern.size() && (pattern[at + 1] == 's' || pattern[at + 1] == 'r')) {
      return Slot{at, pattern[at + 1] == 'r'};
    }
  }
  return std::nullopt;
}

// The values of `text` when it is `pattern` filled in; each slot takes at
// least one byte, and as few as let the rest match. The rows have text
// between any two slots.
bool Match(std::string_view pattern, std::string_view text, std::vector<std::string_view>& values) {
  const std::optional<Slot> slot = NextSlot(pattern);
  if (!slot) return pattern == text;
  const std::string_view literal = pattern.substr(0, slot->at);
  if (!text.starts_with(literal)) return false;
  text.remove_prefix(literal.size());
  const std::string_view rest = pattern.substr(slot->at + 2);
  const std::optional<Slot> after = NextSlot(rest);
  // A slot that ends the pattern takes the whole rest of the text, which must not be empty.
  if (!after && rest.empty()) {
    if (text.empty()) return false;
    values.push_back(text);
    return true;
  }
  const std::string_view following = rest.substr(0, after ? after->at : rest.size());
  // Two slots with nothing between them give no place to split, so such a pattern matches nothing.
  if (following.empty()) return false;
  // The search begins at 1, so the slot gets at least one byte. Each later occurrence is tried in
  // turn, shortest first, and a value is dropped again when the rest fails. For "cannot download
  // %s: %r" and "cannot download a: b: c", the values are "a" and "b: c".
  for (std::size_t end = text.find(following, 1); end != std::string_view::npos; end = text.find(following, end + 1)) {
    values.push_back(text.substr(0, end));
    if (Match(rest, text.substr(end), values)) return true;
    values.pop_back();
  }
  return false;
}

std::string Fill(std::string_view pattern, const std::vector<std::string>& values) {
  std::string filled;
  std::size_t next = 0;
  while (const std::optional<Slot> slot = NextSlot(pattern)) {
    filled += pattern.substr(0, slot->at);
    // A slot without a value is left empty, and values beyond the slots are ignored.
    if (next < values.size()) filled += values[next++];
    pattern.remove_prefix(slot->at + 2);
  }
  filled += pattern;
  return filled;
}

std::vector<bool> SlotKinds(std::string_view pattern) {
  std::vector<bool> kinds;
  while (const std::optional<Slot> slot = NextSlot(pattern)) {
    kinds.push_back(slot->reason);
    pattern.remove_prefix(slot->at + 2);
  }
  return kinds;
}

}  // namespace

std::string ReasonText(const ReasonRow& row, std::initializer_list<std::string_view> values) {
  return Fill(row.english, std::vector<std::string>(values.begin(), values.end()));
}

std::string ChineseReason(std::string_view english) {
  for (const ReasonRow* row : kRows) {
    std::vector<std::string_view> found;
    if (!Match(row->english, english, found)) continue;
    const std::vector<bool> kinds = SlotKinds(row->english);
    std::vector<std::string> values;
    for (std::size_t i = 0; i < found.size(); ++i) {
      // Only "%r" values are looked up again, so an address or a number is kept byte for byte. A
      // nested reason such as "timed out" is turned into its own Chinese.
      values.push_back(i < kinds.size() && kinds[i] ? ChineseReason(found[i]) : std::string(found[i]));
    }
    return Fill(row->chinese, values);
  }
  return std::string(english);
}

}  // namespace tunelark
