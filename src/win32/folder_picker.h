// The system's folder browser, for the dialogs that take a folder.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace tunelark::win32 {

// The folder the user picks under the prompt `title` (UTF-8), or nothing.
std::optional<std::filesystem::path> PickFolder(HWND owner, std::string_view title);

}  // namespace tunelark::win32
