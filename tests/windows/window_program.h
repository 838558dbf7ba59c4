// The Win32 program as the tests and the screenshot poser start and find it
// from a process of their own.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace tunelark::win32 {

// GBK bytes as a wide-character control shows them, converted here rather
// than by the program so that what the program shows is checked against an
// independent conversion.
std::wstring Gbk(std::string_view bytes);

// Starts the window program built beside the tests with `arguments`
// (quoted each), its standard error `errors` when one is given; false when
// it cannot.
bool StartWindowProgram(PROCESS_INFORMATION& process, std::initializer_list<std::string> arguments = {},
                        HANDLE errors = nullptr);

// The newest top-level window of `className` that belongs to `processId`,
// visible or not; null when there is none yet.
HWND FindProcessWindow(DWORD processId, const wchar_t* className);

// The text of a window of the program, asked across the processes.
std::wstring TextOf(HWND window);

// Whether `dialog` is the program's dialog for saving a song.
bool IsSaveDialog(HWND dialog);

// Answers the save dialog with `path`, or cancels it when `path` is empty;
// a path that ends in a backslash is the folder for the proposed name.
// Returns the file name it proposed.
std::wstring AnswerSaveDialog(HWND dialog, const std::wstring& path);

// Ctrl+S as the keyboard gives it, to `window` made the foreground one.
void PressCtrlS(HWND window);

// A key as the keyboard gives it, with Ctrl (and Shift) held when asked, to
// `window` made the foreground one.
void PressKeys(HWND window, WORD key, bool control, bool shift = false);

// A list view's cell, asked across the processes through memory lent in
// the program's process.
std::wstring ListViewCell(HANDLE process, HWND view, int row, int column);

// Selects exactly the rows given of a list view in another process.
void SelectListRows(HANDLE process, HWND view, std::initializer_list<int> rows);

// Ticks or unticks a row's box in a list view of boxes in another process.
void TickListRow(HANDLE process, HWND view, int row, bool tick);
// Whether a row's box is ticked; asked without lent memory.
bool ListRowTicked(HWND view, int row);

}  // namespace tunelark::win32
