// C streams on POSIX: file names are bytes, UTF-8 among them.
#include "platform/c_file.h"

namespace tunelark {

std::FILE* OpenCFile(const char* utf8Path, const char* mode) { return std::fopen(utf8Path, mode); }

}  // namespace tunelark
