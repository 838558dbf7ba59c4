// How the Windows build reads a response's Content-Length: the header as
// WinINet hands it over, into ReadContentLength, once per response.
#pragma once

#include <windows.h>
#include <wininet.h>

#include "net/content_length.h"

namespace tunelark {

// What the Content-Length of a sent request's response says; the header is
// read into a field of kContentLengthField bytes, so a longer value counts
// as missing.
ContentLength ResponseContentLength(HINTERNET request);

}  // namespace tunelark
