// The listening thread waits for the windows' thread to take a request; it
// stops waiting when the program closes, so that closing never waits on a
// request, and a request left in the queue then is dropped with it.
#include "win32/program_start.h"

#include <shellapi.h>

#include "text/code_page_win32.h"
#include "win32/main_window.h"

namespace tunelark::win32 {
namespace {

using namespace std::chrono_literals;

constexpr wchar_t kHandOverClass[] = L"TunelarkHandOver";
constexpr UINT kRequestsWaiting = WM_APP + 1;

// Each address on its own line, as pasted text would be: {"a", "b"} gives "a\nb\n".
std::string Lines(const std::vector<std::string>& addresses) {
  std::string text;
  for (const std::string& address : addresses) text += address + '\n';
  return text;
}

// The answer a later start gets when the program closes before its request is taken: only the
// error is set.
hand_over::Answer Closing() {
  hand_over::Answer answer;
  answer.error = "the program is closing";
  return answer;
}

}  // namespace

// Index 0 is the program itself; when the command line cannot be split, there are no arguments.
std::vector<std::string> StartArguments() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (words == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf16ToUtf8(words[i]));
  LocalFree(words);
  return arguments;
}

// An option is any argument starting with '-': of "-x" and "song.mp3", only "song.mp3" is kept.
std::vector<std::string> StartAddresses(const std::vector<std::string>& arguments) {
  std::vector<std::string> addresses;
  for (const std::string& argument : arguments) {
    if (!argument.starts_with('-')) addresses.push_back(argument);
  }
  return addresses;
}

HandOverListening::HandOverListening(std::unique_ptr<hand_over::ChannelOwner> owner, MainWindow& window,
                                     HINSTANCE instance)
    : window_(window) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kHandOverClass;
  RegisterClassW(&windowClass);
  // A message-only window, never shown, that only receives what Receive posts. Without it no
  // listener is made, and the owner is released with this constructor's parameter.
  messages_ = CreateWindowExW(0, kHandOverClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (messages_ == nullptr) {
    hand_over::LogToStandardError("runs without hand-over: no window for its messages");
    return;
  }
  // Lets WindowProc find this object; it is set before the listener exists, so no posted request
  // can miss it.
  SetWindowLongPtrW(messages_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  listener_ = std::make_unique<hand_over::Listener>(
      std::move(owner), [this](const hand_over::Request& request) { return Receive(request); });
}

HandOverListening::~HandOverListening() {
  // Set first, so a Receive still polling returns Closing instead of waiting for the windows'
  // thread, which is busy here.
  closing_ = true;
  listener_.reset();
  if (messages_ != nullptr) DestroyWindow(messages_);
}

LRESULT CALLBACK HandOverListening::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRequestsWaiting) {
    auto* self = reinterpret_cast<HandOverListening*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) self->TakeWaiting();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

hand_over::Answer HandOverListening::Receive(const hand_over::Request& request) {
  // The addresses are copied, because the task may still sit in the queue after Receive has given
  // up on closing.
  std::packaged_task<hand_over::Answer()> task([this, addresses = request.addresses] {
    if (addresses.empty()) {
      window_.BringToFront();
      return hand_over::Answer{true, 0, 0, {}};
    }
    const AddResult added = window_.List().AddText(Lines(addresses));
    window_.List().Show();
    return hand_over::Answer{true, added.added.size(), added.skipped, {}};
  });
  std::future<hand_over::Answer> coming = task.get_future();
  {
    const std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(task));
  }
  PostMessageW(messages_, kRequestsWaiting, 0, 0);
  // Polls every 100 ms, so closing_ is seen even when the windows' thread never takes the task.
  while (coming.wait_for(100ms) != std::future_status::ready) {
    if (closing_) return Closing();
  }
  return coming.get();
}

// Runs each task outside the lock, so requests can be queued meanwhile. One posted message may
// take several tasks, and a later message may then find the queue empty.
void HandOverListening::TakeWaiting() {
  for (;;) {
    std::packaged_task<hand_over::Answer()> task;
    {
      const std::lock_guard lock(mutex_);
      if (waiting_.empty()) return;
      task = std::move(waiting_.front());
      waiting_.pop_front();
    }
    task();
  }
}

ProgramStart::ProgramStart(const std::vector<std::string>& arguments) : addresses_(StartAddresses(arguments)) {
  // The start the user made is in front; the running program it hands over
  // to may then come to the front in its place.
  AllowSetForegroundWindow(ASFW_ANY);
  start_ = hand_over::ClaimOrHandOver(hand_over::DefaultPlace(), addresses_);
  if (!start_.note.empty()) hand_over::LogToStandardError(start_.note);
}

std::unique_ptr<HandOverListening> ProgramStart::Listen(MainWindow& window, HINSTANCE instance) {
  // This start's own addresses go to the list whether or not it listens.
  if (!addresses_.empty()) {
    window.List().AddText(Lines(addresses_));
    window.List().Show();
  }
  // Without the channel's owner there is nothing to listen on, so there is no listening object.
  if (!start_.owner) return nullptr;
  return std::make_unique<HandOverListening>(std::move(start_.owner), window, instance);
}

}  // namespace tunelark::win32
