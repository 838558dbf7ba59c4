// The program: one window; closing it ends the program with exit code 0.
// Without a window there is nothing to do, and the program ends at once.
#include <windows.h>
#include <ole2.h>

#include "win32/main_window.h"

namespace {

// OLE on the window's thread for as long as the windows live: drops onto
// the list window and the settings' folder browser need it.
class OleThread {
 public:
  OleThread() : ready_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~OleThread() {
    if (ready_) OleUninitialize();
  }
  OleThread(const OleThread&) = delete;
  OleThread& operator=(const OleThread&) = delete;

 private:
  bool ready_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const OleThread ole;
  // The window lives until the loop has ended, so a resolve that was paused
  // when the window closed unwinds over a live object.
  tunelark::win32::MainWindow window;
  if (!window.Create(instance)) return 1;
  return window.Run();
}
