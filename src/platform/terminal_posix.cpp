// The standard streams on Linux.
#include <unistd.h>

#include "platform/terminal.h"

namespace tunelark {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

// Linux's streams never translate line ends.
void UseBinaryStandardStreams() {}

std::vector<std::string> ArgumentsInUtf8(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace tunelark
