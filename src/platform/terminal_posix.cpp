// Standard error's terminal on Linux.
#include <unistd.h>

#include "platform/terminal.h"

namespace tunelark {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace tunelark
