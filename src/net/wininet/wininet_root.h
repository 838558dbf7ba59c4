// The WinINet client's root: the handle every connection of the process is
// opened from.
#pragma once

#include <windows.h>
#include <wininet.h>

namespace tunelark {

struct HttpClientRoot {
  HINTERNET handle = nullptr;
};

}  // namespace tunelark
