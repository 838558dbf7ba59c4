#include "resolver/generic/candidate_list.h"

#include <array>

#include "resolver/generic/audio_signal.h"
#include "text/ascii.h"

namespace tunelark {

bool MayBeAudioAddress(std::string_view raw) {
  // Every link of a page passes here: each byte is looked up, without a
  // branch, for what cleaning would take out and for where the path ends.
  enum : unsigned char { kTakenOut = 1, kEndsPath = 2 };
  static constexpr std::array<unsigned char, 256> kClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (const char c : {'&', '\\', '\t', '\r', '\n'}) classes[static_cast<unsigned char>(c)] = kTakenOut;
    classes['?'] = kEndsPath;
    classes['#'] = kEndsPath;
    return classes;
  }();
  unsigned char seen = 0;
  for (const char c : raw) seen |= kClasses[static_cast<unsigned char>(c)];
  if ((seen & kTakenOut) != 0) return true;
  if ((seen & kEndsPath) != 0) raw = raw.substr(0, raw.find_first_of("?#"));
  while (!raw.empty() && IsAsciiSpace(raw.back())) raw.remove_suffix(1);
  return PathHasAudioExtension(raw);
}

void CandidateList::Add(std::string_view raw) {
  const std::size_t index = count_++;
  if (!audioOnly_ || MayBeAudioAddress(raw)) {
    kept_.push_back({index, std::string(raw)});
  } else if (!firstUnkept_) {
    firstUnkept_ = Candidate{index, std::string(raw.substr(0, kQuotedLength + 1))};
  }
}

}  // namespace tunelark
