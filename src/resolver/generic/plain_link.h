// A link written the way most are, <a href="..."> in lower case with one
// blank, read at once: a page may hold a link every hundred bytes, and
// this form needs no walk over the tag's attributes.
#pragma once

#include <cstddef>
#include <string_view>

#include "resolver/generic/processor_vectors.h"

namespace tunelark {

class CandidateList;

// Adds the link whose name begins at `name` (just past "<") to `links`, when
// it is written so and its address's closing quote comes before any "<" and
// before the bytes so far end: then it reads as the attribute walk reads
// it. Answers whether it did; the walk reads any other link. `place` as
// CandidateList::Candidate's.
inline bool AddPlainLink(std::string_view page, std::size_t name, std::size_t place, CandidateList& links);

// The same without the processor's wider vectors, as AddPlainLink works
// where it has none.
bool AddPlainLinkPortable(std::string_view page, std::size_t name, std::size_t place, CandidateList& links);

#if defined(TUNELARK_HAS_AVX2_PATH)
// The same with AVX2.
bool AddPlainLinkAvx2(std::string_view page, std::size_t name, std::size_t place, CandidateList& links);
#endif

// A link is read at every few dozen bytes of a page of lists: the choice
// of scan costs no call of its own.
inline bool AddPlainLink(std::string_view page, std::size_t name, std::size_t place, CandidateList& links) {
#if defined(TUNELARK_HAS_AVX2_PATH)
  if (HasAvx2()) return AddPlainLinkAvx2(page, name, place, links);
#endif
  return AddPlainLinkPortable(page, name, place, links);
}

}  // namespace tunelark
