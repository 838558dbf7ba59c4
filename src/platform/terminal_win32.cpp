// Standard error's console on Windows, as the C runtime sees it.
#include <io.h>

#include <cstdio>

#include "platform/terminal.h"

namespace tunelark {

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace tunelark
