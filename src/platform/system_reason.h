// The system's reason for a failed call, in plain words, as every failure
// of this layer reports it.
#pragma once

#include <string>

namespace tunelark {

// The text for an error number: errno on Linux, GetLastError() on Windows.
std::string SystemReason(unsigned long error);

}  // namespace tunelark
