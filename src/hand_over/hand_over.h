// One running program: a start either becomes the running program, which
// listens for later starts, or hands its addresses to the one that runs
// and ends. The listening runs on a thread of its own; what the running
// program does with the addresses is its front end's business.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "hand_over/channel.h"
#include "hand_over/hand_over_message.h"

namespace tunelark::hand_over {

// Where refusals and failures are told; the program's error stream by default.
using Log = std::function<void(std::string_view)>;
void LogToStandardError(std::string_view line);

// Hands `addresses` to the program listening at `place` if one listens now;
// nothing when none does.
std::optional<Answer> TryHandOver(const std::string& place, const std::vector<std::string>& addresses);

// Hands `addresses` to the program listening at `place`, trying to reach
// it for up to `patience` (a program that has just taken the channel may
// not listen yet), and gives its answer; an answer not ok when none is
// reached.
Answer HandOver(const std::string& place, const std::vector<std::string>& addresses,
                std::chrono::milliseconds patience);

// What a start of the program is to do.
struct Start {
  // Run the program. `owner` is the channel to listen on, or null when none
  // could be made: then the program runs without one, as said in `note`.
  bool run = true;
  std::unique_ptr<ChannelOwner> owner;
  // Handed over: end at once with this exit code.
  int exitCode = 0;
  std::string note;
};

// Claims the channel at `place`, or hands `addresses` (none: bring the
// main window to the front) to the program that holds it.
Start ClaimOrHandOver(const std::string& place, const std::vector<std::string>& addresses);

// What the running program does with a request, on the listening thread.
using Receiver = std::function<Answer(const Request&)>;

// Takes the starts that connect, one after another, until it is destroyed.
class Listener {
 public:
  Listener(std::unique_ptr<ChannelOwner> owner, Receiver receive, Log log = LogToStandardError);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

 private:
  void Run();
  void Serve(Connection& peer);

  std::unique_ptr<ChannelOwner> owner_;
  Receiver receive_;
  Log log_;
  std::thread thread_;
};

}  // namespace tunelark::hand_over
