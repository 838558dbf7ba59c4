#pragma once

class QApplication;

namespace tunelark {

// Gives the program the icon and the desktop-file name under which menus,
// task bars and Wayland compositors know it.
void ApplyDesktopIdentity(QApplication& app);

}  // namespace tunelark
