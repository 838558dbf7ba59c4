// Identifiers of the window's controls, shared with the program that drives
// the window in the tests. None is 1 or 2: the dialog keys send IDOK and
// IDCANCEL, which must not look like a control's notification.
#pragma once

#include <cstddef>
#include <string_view>

#include "form/main_form.h"

namespace tunelark::win32 {

inline constexpr wchar_t kMainWindowClass[] = L"TunelarkMainWindow";

inline constexpr int kGroupBoxId = 1000;

// The group box's children are numbered after it in the form's order.
constexpr int ControlIdAt(std::size_t index) { return kGroupBoxId + 1 + static_cast<int>(index); }

constexpr int ControlId(std::string_view name) { return ControlIdAt(form::IndexOf(name)); }

}  // namespace tunelark::win32
