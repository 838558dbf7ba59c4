// The class both of the program's top-level windows are made from: the
// program's icon, the arrow cursor and the dialog face behind the controls.
#pragma once

#include <windows.h>

namespace tunelark {

bool RegisterProgramWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure);

}  // namespace tunelark
