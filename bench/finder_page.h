// The generated play page of the generic finder's benchmarks: well formed,
// as a browser reads it, a list of many links with GBK text and small
// scripts, its audio marked only in a script at its very end, so that the
// finder scans all of it and tries every signal.
#pragma once

#include <cstddef>
#include <string>

namespace tunelark::bench {

std::string FinderPage(std::size_t approximateBytes);

}  // namespace tunelark::bench
