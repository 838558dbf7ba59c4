// The standard streams on Linux.
#include <unistd.h>

#include "platform/terminal.h"

namespace tunelark {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

// Linux's streams never translate line ends.
void UseBinaryStandardStreams() {}

}  // namespace tunelark
