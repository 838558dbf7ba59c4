// How the window program starts: the first start is the running program
// and listens; a later start hands its addresses (or, with none, the wish
// to see the main window) to the running one and ends at once with 0.
#pragma once

#include <QStringList>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "hand_over/hand_over.h"

namespace tunelark {

class ListWindow;
class MainWindow;

// The addresses a start was given: its arguments after the program's name,
// Qt's own options already taken out by QApplication.
std::vector<std::string> StartAddresses(const QStringList& arguments);

// While it lives, later starts reach the windows; declare it after them so
// that it goes first.
class HandOverListening {
 public:
  HandOverListening(std::unique_ptr<hand_over::ChannelOwner> owner, ListWindow& list, MainWindow& window);
  ~HandOverListening();
  HandOverListening(const HandOverListening&) = delete;
  HandOverListening& operator=(const HandOverListening&) = delete;

 private:
  // Read by the listening thread while it waits on the windows' thread.
  std::shared_ptr<std::atomic<bool>> closing_ = std::make_shared<std::atomic<bool>>(false);
  std::unique_ptr<hand_over::Listener> listener_;
};

class ProgramStart {
 public:
  // Claims the user's channel or hands this start's addresses over.
  explicit ProgramStart(const QStringList& arguments);

  bool HandedOver() const { return !start_.run; }
  int ExitCode() const { return start_.exitCode; }

  // This start's own addresses into the list, and the listening for later
  // starts from now on.
  std::unique_ptr<HandOverListening> Listen(ListWindow& list, MainWindow& window);

 private:
  std::vector<std::string> addresses_;
  hand_over::Start start_;
};

}  // namespace tunelark
