// A C stream opened by a UTF-8 file name, for code that writes through
// std::FILE: the C library's fopen reads a name in the ANSI code page on
// Windows, where a Chinese song title would not survive.
#pragma once

#include <cstdio>

namespace tunelark {

// std::fopen's answer for the file `utf8Path` in `mode` ("wb", "rb", ...),
// with errno set on failure.
std::FILE* OpenCFile(const char* utf8Path, const char* mode);

}  // namespace tunelark
