// The program: one window; closing it ends the program with exit code 0.
// Without a window there is nothing to do, and the program ends at once. A
// start while the program runs hands its addresses over and ends; a start
// with --register-browser or --unregister-browser does only that.
#include <windows.h>
#include <ole2.h>

#include "platform/program_folder.h"
#include "win32/browser_registration.h"
#include "win32/main_window.h"
#include "win32/program_start.h"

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
  const std::vector<std::string> arguments = tunelark::win32::StartArguments();
  if (!arguments.empty()) {
    if (const auto registration = tunelark::win32::BrowserRegistrationOption(arguments.front())) {
      return tunelark::win32::RunBrowserRegistration(*registration, tunelark::ProgramFolder());
    }
  }
  tunelark::win32::ProgramStart start(arguments);
  if (start.HandedOver()) return start.ExitCode();
  const OleThread ole;
  // The window lives until the loop has ended, so a resolve that was paused
  // when the window closed unwinds over a live object.
  tunelark::win32::MainWindow window;
  if (!window.Create(instance)) return 1;
  const auto handOver = start.Listen(window, instance);
  return window.Run();
}
