// The reason for an errno value, as strerror words it.
#include "platform/system_reason.h"

#include <cstring>

namespace tunelark {

std::string SystemReason(unsigned long error) { return std::strerror(static_cast<int>(error)); }

}  // namespace tunelark
