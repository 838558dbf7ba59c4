// The huge-page hint on Windows: none. Large pages there need a privilege
// that users do not have and memory taken for them up front, so a buffer
// stays in ordinary pages, as it always has.
#include "platform/large_buffer.h"

namespace tunelark {

void AdviseLargeBuffer(char*, std::size_t) {}

}  // namespace tunelark
