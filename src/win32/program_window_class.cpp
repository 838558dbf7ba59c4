/*
 * Fills one WNDCLASSEXW with the caller's name and procedure, the program's icon resource, the
 * arrow cursor and the button-face brush, and reports whether registering it succeeded.
 */
#include "win32/program_window_class.h"

#include "win32/program_icon.h"

namespace tunelark {

bool RegisterProgramWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(TUNELARK_PROGRAM_ICON));
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = className;
  return RegisterClassExW(&windowClass) != 0;
}

}  // namespace tunelark
