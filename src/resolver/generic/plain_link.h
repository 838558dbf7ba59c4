// A link written the way most are, <a href="..."> in lower case with one
// blank, read at once: a page may hold a link every hundred bytes, and
// this form needs no walk over the tag's attributes.
#pragma once

#include <cstddef>
#include <string_view>

namespace tunelark {

class CandidateList;

// Adds the link whose name begins at `name` (just past "<") to `links`, when
// it is written so and its address's closing quote comes before any "<" and
// before the bytes so far end: then it reads as the attribute walk reads
// it. Answers whether it did; the walk reads any other link.
bool AddPlainLink(std::string_view page, std::size_t name, CandidateList& links);

// The same without the processor's wider vectors, as AddPlainLink works
// where it has none.
bool AddPlainLinkPortable(std::string_view page, std::size_t name, CandidateList& links);

}  // namespace tunelark
