// The time-outs of the settings on a WinINet handle. WinINet has no stall
// rule of its own: a send or receive that waits this long for a byte ends
// the transfer. Set on the root for every connection, and on each
// connection and request again, since the root outlives a change of the
// settings.
#pragma once

#include <windows.h>
#include <wininet.h>

#include "net/fetch_settings.h"

namespace tunelark {

void SetTimeouts(HINTERNET handle, const FetchSettings& settings);

}  // namespace tunelark
