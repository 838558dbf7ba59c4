// The hand-over tests' view of the platform: a place for a channel of the
// test's own, and a start of the stand-in program (hand_over_probe) as a
// process of its own, its output read line by line and killed outright
// (SIGKILL, TerminateProcess) when asked or when the test ends.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tunelark::hand_over {

// A channel no other test and no running program uses: a folder below
// `scratch` on Linux, a pipe named for it on Windows.
std::string TestPlace(const std::filesystem::path& scratch);

class Probe {
 public:
  Probe(const std::string& place, const std::vector<std::string>& addresses);
  ~Probe();
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  // The next line it printed, or "(end)".
  std::string Line();
  // Its exit code once it has ended (-1 on Linux when it was killed).
  int Wait();
  // Ended with no chance to tidy anything away.
  void Kill();

 private:
  struct Process;
  std::unique_ptr<Process> process_;
};

}  // namespace tunelark::hand_over
