// A handed-over request is taken on the windows' thread, as a paste would
// be, while the listening thread waits for its counts; it stops waiting
// when the program closes, so that closing never waits on a request.
#include "ui/program_start.h"

#include <QMetaObject>
#include <future>

#include "ui/list_window.h"
#include "ui/main_window.h"

namespace tunelark {
namespace {

using namespace std::chrono_literals;

// Joins the addresses one per line, with a newline after each, as pasted text for AddText. An
// empty vector gives an empty string.
QString Lines(const std::vector<std::string>& addresses) {
  QString text;
  for (const std::string& address : addresses) text += QString::fromStdString(address) + '\n';
  return text;
}

void BringToFront(QWidget& window) {
  window.showNormal();
  window.raise();
  window.activateWindow();
}

// The answer a later start gets when the program closes before its request was taken. Only the
// error is set.
hand_over::Answer Closing() {
  hand_over::Answer answer;
  answer.error = "the program is closing";
  return answer;
}

}  // namespace

std::vector<std::string> StartAddresses(const QStringList& arguments) {
  std::vector<std::string> addresses;
  // Index 0 is skipped and so is every argument starting with '-'. For example, {"prog", "-x",
  // "a"} gives {"a"}.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (!arguments[i].startsWith('-')) addresses.push_back(arguments[i].toStdString());
  }
  return addresses;
}

HandOverListening::HandOverListening(std::unique_ptr<hand_over::ChannelOwner> owner, ListWindow& list,
                                     MainWindow& window) {
  // This runs on the listening thread. It queues the work onto the list's thread and then checks
  // the future every 100 ms, so the closing flag can end the wait. The promise is shared so that
  // the queued call can still set it after receive has returned. The flag is captured as a shared
  // pointer for the same reason.
  auto receive = [closing = closing_, &list, &window](const hand_over::Request& request) {
    auto answer = std::make_shared<std::promise<hand_over::Answer>>();
    std::future<hand_over::Answer> coming = answer->get_future();
    QMetaObject::invokeMethod(
        &list,
        [answer, &list, &window, addresses = request.addresses] {
          // A request with no addresses only brings the main window to the front and reports
          // nothing added and nothing skipped.
          if (addresses.empty()) {
            BringToFront(window);
            answer->set_value({true, 0, 0, {}});
            return;
          }
          const AddResult added = list.AddText(Lines(addresses));
          list.ShowList();
          answer->set_value({true, added.added.size(), added.skipped, {}});
        },
        Qt::QueuedConnection);
    while (coming.wait_for(100ms) != std::future_status::ready) {
      if (*closing) return Closing();
    }
    return coming.get();
  };
  listener_ = std::make_unique<hand_over::Listener>(std::move(owner), std::move(receive));
}

HandOverListening::~HandOverListening() {
  *closing_ = true;
  listener_.reset();
}

// addresses_ is declared before start_, so it is filled before ClaimOrHandOver reads it.
ProgramStart::ProgramStart(const QStringList& arguments)
    : addresses_(StartAddresses(arguments)),
      start_(hand_over::ClaimOrHandOver(hand_over::DefaultPlace(), addresses_)) {
  if (!start_.note.empty()) hand_over::LogToStandardError(start_.note);
}

std::unique_ptr<HandOverListening> ProgramStart::Listen(ListWindow& list, MainWindow& window) {
  // The start's own addresses go into the list first. A null result means this start holds no
  // channel owner and listens for nothing.
  if (!addresses_.empty()) {
    list.AddText(Lines(addresses_));
    list.ShowList();
  }
  if (!start_.owner) return nullptr;
  return std::make_unique<HandOverListening>(std::move(start_.owner), list, window);
}

}  // namespace tunelark
