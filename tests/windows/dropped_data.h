// What a program hands over when something is dragged out of it: a data
// object offering Unicode text, a list of files, both or neither, each as a
// fresh memory block whenever it is asked for.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

namespace tunelark::win32 {

// A new data object with one reference, which the caller releases.
IDataObject* MakeDroppedData(const std::wstring& text, const std::vector<std::wstring>& files);

}  // namespace tunelark::win32
