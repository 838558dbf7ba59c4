/*
 * Writes a dialog header followed by one record per control into a flat vector of 16-bit words,
 * and Run hands that vector to DialogBoxIndirectParamW as it stands. The constructor writes the
 * header with a control count of zero and remembers where that count sits. Each Item call writes
 * one control through Place, which pads to a DWORD boundary and increments the count, so every
 * control has to be added before Run.
 */
#include "win32/dialog_template.h"

#include <algorithm>

#include "text/code_page_win32.h"

namespace tunelark::win32 {

DialogTemplate::DialogTemplate(std::string_view title, short width, short height) {
  Dword(DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  Dword(0);
  // The control count is a WORD in the header; Place increments it in place at this index.
  countAt_ = words_.size();
  Word(0);
  for (short value : {short{0}, short{0}, width, height}) Word(static_cast<WORD>(value));
  Word(0);  // no menu
  Word(0);  // the dialog class
  Text(Utf8ToUtf16(title));
  // Because of DS_SETFONT, the header ends with a point size and a font face name.
  Word(9);
  Text(L"MS Shell Dlg");
}

void DialogTemplate::Item(WORD atom, std::string_view text, int id, DWORD style, short x, short y, short width,
                          short height) {
  Place(style, x, y, width, height, id);
  // 0xFFFF followed by an atom names a predefined system class instead of a class string.
  Word(0xFFFF);
  Word(atom);
  Text(Utf8ToUtf16(text));
  Word(0);
}

void DialogTemplate::Item(std::wstring_view className, int id, DWORD style, short x, short y, short width,
                          short height) {
  Place(style, x, y, width, height, id);
  Text(className);
  Text(L"");
  Word(0);
}

void DialogTemplate::Place(DWORD style, short x, short y, short width, short height, int id) {
  // The vector holds words, so an odd count would start the next control halfway into a DWORD; one
  // zero word pads it.
  if (words_.size() % 2 != 0) Word(0);
  Dword(WS_CHILD | WS_VISIBLE | style);
  Dword(0);
  for (short value : {x, y, width, height}) Word(static_cast<WORD>(value));
  Word(static_cast<WORD>(id));
  ++words_[countAt_];
}

INT_PTR DialogTemplate::Run(HWND owner, DLGPROC procedure, LPARAM parameter) const {
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words_.data()), owner,
                                 procedure, parameter);
}

void DialogTemplate::Dword(DWORD value) {
  Word(LOWORD(value));
  Word(HIWORD(value));
}

void DialogTemplate::Text(std::wstring_view text) {
  for (wchar_t c : text) Word(static_cast<WORD>(c));
  Word(0);
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  // When GetWindowTextW returns 0 or less, the string ends up empty.
  text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
  return text;
}

}  // namespace tunelark::win32
