// The request target a fetch puts on the wire for an address: one case
// table's shape, instantiated with the cases every HTTP client meets and,
// apart, with the ones that are a client's own choice.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tunelark::testing {

struct TargetCase {
  std::string path;    // appended to the server's base address
  std::string target;  // as the request line must carry it
};

inline void PrintTo(const TargetCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.path)); }

class FetchRequestTarget : public ::testing::TestWithParam<TargetCase> {};

}  // namespace tunelark::testing
