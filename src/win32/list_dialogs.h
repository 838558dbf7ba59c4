// The list window's two dialogs, built in memory: the addresses to add,
// and the settings.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "download_list/list_settings.h"

namespace tunelark::win32 {

// The add dialog's box for addresses, as the tests find it.
inline constexpr int kAddressBoxId = 100;

// The text the user typed, pasted or imported from a .txt file (UTF-8);
// nothing when the dialog was cancelled.
std::optional<std::string> AskForAddresses(HWND owner);

// The settings as the user left them; nothing when cancelled. The format
// and 音量统一 are greyed out, with the reason, when `canFinish` is false.
std::optional<ListSettings> AskForSettings(HWND owner, const ListSettings& settings, bool canFinish);

// The text of a file dropped or imported, UTF-8 when it is valid UTF-8 and
// read as GBK otherwise; nothing when it cannot be read.
std::optional<std::wstring> ReadTextFile(const std::wstring& file);

}  // namespace tunelark::win32
