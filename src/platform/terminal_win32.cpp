// The standard streams on Windows, as the C runtime sees them.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "platform/terminal.h"
#include "text/code_page_win32.h"

namespace tunelark {

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

// The wide command line is the one the user typed; `argv` is only its
// ANSI rendering, kept where the wide one cannot be had.
std::vector<std::string> ArgumentsInUtf8(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (wide != nullptr && count == argc) {
    for (int i = 0; i < count; ++i) arguments.push_back(Utf16ToUtf8(wide[i]));
  } else {
    arguments.assign(argv, argv + argc);
  }
  if (wide != nullptr) LocalFree(wide);
  return arguments;
}

}  // namespace tunelark
