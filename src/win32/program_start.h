// How the window program starts: the first start is the running program
// and listens; a later start hands its addresses (or, with none, the wish
// to see the main window) to the running one and ends at once with 0.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hand_over/hand_over.h"

namespace tunelark::win32 {

class MainWindow;

// A start's arguments after the program's name, as UTF-8.
std::vector<std::string> StartArguments();
// The addresses among them: every argument that is no option.
std::vector<std::string> StartAddresses(const std::vector<std::string>& arguments);

// While it lives, later starts reach the windows: each request is taken on
// the windows' thread, through a message-only window of its own, as a paste
// would be. Make it after the window and let it go first.
class HandOverListening {
 public:
  HandOverListening(std::unique_ptr<hand_over::ChannelOwner> owner, MainWindow& window, HINSTANCE instance);
  ~HandOverListening();
  HandOverListening(const HandOverListening&) = delete;
  HandOverListening& operator=(const HandOverListening&) = delete;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // On the listening thread: the request done on the windows' thread.
  hand_over::Answer Receive(const hand_over::Request& request);
  // On the windows' thread: every request waiting.
  void TakeWaiting();

  MainWindow& window_;
  HWND messages_ = nullptr;
  std::mutex mutex_;
  std::deque<std::packaged_task<hand_over::Answer()>> waiting_;
  std::atomic<bool> closing_ = false;
  std::unique_ptr<hand_over::Listener> listener_;
};

class ProgramStart {
 public:
  // Claims the user's channel or hands this start's addresses over.
  explicit ProgramStart(const std::vector<std::string>& arguments);

  bool HandedOver() const { return !start_.run; }
  int ExitCode() const { return start_.exitCode; }

  // This start's own addresses into the list, and the listening for later
  // starts from now on.
  std::unique_ptr<HandOverListening> Listen(MainWindow& window, HINSTANCE instance);

 private:
  std::vector<std::string> addresses_;
  hand_over::Start start_;
};

}  // namespace tunelark::win32
