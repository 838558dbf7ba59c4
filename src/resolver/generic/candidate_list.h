// The raw candidates of one signal, in the page's order, kept as the page
// goes by. A signal that takes only audio addresses keeps only those that
// may still become one; the rest are counted, and the first of them quoted,
// so that a page of many links costs a look at each, not a copy of each.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunelark {

// The longest raw candidate a trace line quotes.
inline constexpr std::size_t kQuotedLength = 80;

// Whether a raw candidate may still end in an audio extension once cleaned:
// it does as it stands, or holds a reference, an escape or a line break
// that cleaning takes out.
bool MayBeAudioAddress(std::string_view raw);

// The same of a path that holds nothing cleaning takes out, up to where it
// ends: only its trailing blanks, which cleaning trims, stand between it
// and its extension.
bool PlainPathMayBeAudio(std::string_view path);

class CandidateList {
 public:
  struct Candidate {
    std::size_t index = 0;  // its place among all the signal's candidates
    // Where in the page the element that gave it begins (the byte offset of
    // its "<"): a page of many songs lists them in this order, whatever
    // signal found each.
    std::size_t place = 0;
    std::string raw;
  };

  explicit CandidateList(bool audioOnly) : audioOnly_(audioOnly) {}

  void Add(std::string_view raw, std::size_t place) { Add(raw, place, !audioOnly_ || MayBeAudioAddress(raw)); }
  // `mayBeAudio` as MayBeAudioAddress(raw), known already.
  void Add(std::string_view raw, std::size_t place, bool mayBeAudio) {
    const std::size_t index = count_++;
    if (!audioOnly_ || mayBeAudio) {
      Keep(index, place, raw);
    } else if (!firstUnkept_) {
      KeepFirstUnkept(index, place, raw);
    }
  }

  bool AudioOnly() const { return audioOnly_; }
  std::size_t Count() const { return count_; }
  const std::vector<Candidate>& Kept() const { return kept_; }
  // The first candidate not kept, cut after kQuotedLength + 1 bytes: enough
  // to quote it and to tell that it was longer.
  const std::optional<Candidate>& FirstUnkept() const { return firstUnkept_; }

 private:
  void Keep(std::size_t index, std::size_t place, std::string_view raw);
  void KeepFirstUnkept(std::size_t index, std::size_t place, std::string_view raw);

  bool audioOnly_;
  std::size_t count_ = 0;
  std::vector<Candidate> kept_;
  std::optional<Candidate> firstUnkept_;
};

}  // namespace tunelark
