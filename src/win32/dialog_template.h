// A dialog built in memory as DialogBoxIndirectParamW reads it, for the
// list window's dialogs: the dialog, then its items, each on a DWORD
// boundary, sizes in dialog units.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace tunelark::win32 {

inline constexpr WORD kButton = 0x80;
inline constexpr WORD kEdit = 0x81;
inline constexpr WORD kStatic = 0x82;
inline constexpr WORD kComboBox = 0x85;

class DialogTemplate {
 public:
  DialogTemplate(std::string_view title, short width, short height);

  // `atom`: one of the system classes above.
  void Item(WORD atom, std::string_view text, int id, DWORD style, short x, short y, short width, short height);
  // A control of a class known by its name, such as the common controls'.
  void Item(std::wstring_view className, int id, DWORD style, short x, short y, short width, short height);

  INT_PTR Run(HWND owner, DLGPROC procedure, LPARAM parameter) const;

 private:
  void Place(DWORD style, short x, short y, short width, short height, int id);
  void Word(WORD value) { words_.push_back(value); }
  void Dword(DWORD value);
  void Text(std::wstring_view text);

  std::vector<WORD> words_;
  std::size_t countAt_ = 0;
};

// A control's text as it stands.
std::wstring WindowText(HWND window);

}  // namespace tunelark::win32
