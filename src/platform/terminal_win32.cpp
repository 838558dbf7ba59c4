// The standard streams on Windows, as the C runtime sees them.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/terminal.h"

namespace tunelark {

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace tunelark
