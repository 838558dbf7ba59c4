// The small window that shows a song being saved, owned by the main window
// and modal to it: the file's name, a bar, bytes and speed, and "取消".
// Closing it in any way (the button, Esc, its close button) cancels.
#pragma once

#include <windows.h>

#include "save/song_saving.h"

namespace tunelark::win32 {

inline constexpr wchar_t kSaveProgressClass[] = L"TunelarkSaveProgress";
// The progress window's controls, for the tests that drive it; the cancel
// button is IDCANCEL, so that Esc presses it.
inline constexpr int kSaveNameId = 100;
inline constexpr int kSaveBarId = 101;
inline constexpr int kSaveFiguresId = 102;

// Shows the window over `owner`, which takes no input meanwhile but keeps
// painting, and returns once the download has ended.
void ShowSaveProgress(HWND owner, save::SongSaving& saving);

}  // namespace tunelark::win32
