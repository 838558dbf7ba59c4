/*
 * Decides whether a raw candidate may still end in an audio extension once cleaned, and stores
 * candidates for CandidateList. Each kept candidate is copied whole. The first unkept one is
 * copied only as far as a trace needs to quote it.
 */
#include "resolver/generic/candidate_list.h"

#include <array>

#include "resolver/generic/audio_signal.h"
#include "text/ascii.h"

namespace tunelark {

bool MayBeAudioAddress(std::string_view raw) {
  // What cleaning takes out may change how the address ends; its path ends
  // at the first "?" or "#".
  enum : unsigned char { kTakenOut = 1, kEndsPath = 2 };
  static constexpr std::array<unsigned char, 256> kClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (const char c : {'&', '\\', '\t', '\r', '\n'}) classes[static_cast<unsigned char>(c)] = kTakenOut;
    classes['?'] = kEndsPath;
    classes['#'] = kEndsPath;
    return classes;
  }();
  std::size_t pathEnd = raw.size();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const unsigned char found = kClasses[static_cast<unsigned char>(raw[i])];
    // Any byte that cleaning takes out may change how the address ends, so the candidate is kept
    // without looking further.
    if (found == kTakenOut) return true;
    // Only the first "?" or "#" ends the path: for "a.mp3?x#y" pathEnd is 5.
    if (found == kEndsPath && pathEnd == raw.size()) pathEnd = i;
  }
  return PlainPathMayBeAudio(raw.substr(0, pathEnd));
}

bool PlainPathMayBeAudio(std::string_view path) {
  while (!path.empty() && IsAsciiSpace(path.back())) path.remove_suffix(1);
  return PathHasAudioExtension(path);
}

void CandidateList::Keep(std::size_t index, std::size_t place, std::string_view raw) {
  kept_.push_back({index, place, std::string(raw)});
}

void CandidateList::KeepFirstUnkept(std::size_t index, std::size_t place, std::string_view raw) {
  // The one byte past kQuotedLength lets Quote tell that the raw was longer and add "...".
  firstUnkept_ = Candidate{index, place, std::string(raw.substr(0, kQuotedLength + 1))};
}

}  // namespace tunelark
