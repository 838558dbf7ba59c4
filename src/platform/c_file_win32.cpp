// C streams on Windows: _wfopen, so that the name reaches the system as
// UTF-16 rather than through the ANSI code page.
#include <stdio.h>

#include <string>

#include "platform/c_file.h"
#include "text/utf8_path.h"

namespace tunelark {

std::FILE* OpenCFile(const char* utf8Path, const char* mode) {
  const std::string narrow(mode);
  const std::wstring wideMode(narrow.begin(), narrow.end());
  return _wfopen(Utf8Path(utf8Path).c_str(), wideMode.c_str());
}

}  // namespace tunelark
