// The stand-in program started by CreateProcess, its standard output an
// anonymous pipe; killed with TerminateProcess, which is what the task
// manager's "end task" does.
#include <windows.h>

#include "probe.h"

namespace tunelark::hand_over {

namespace {

// The build knows the probe by its host path; under wine that path is
// reached through the Z: drive.
std::string ProbePath() {
  // A host path such as "/b/probe" becomes "Z:\b\probe": a leading slash gets the drive prefix,
  // and every slash becomes a backslash.
  std::string path = TUNELARK_HAND_OVER_PROBE;
  if (path.starts_with('/')) path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

}  // namespace

std::string TestPlace(const std::filesystem::path& scratch) {
  // Only the scratch folder's last component is used, so a scratch folder named "abc" gives the
  // pipe \\.\pipe\abc.
  return "\\\\.\\pipe\\" + scratch.filename().string();
}

// pending holds bytes read after the last line returned. running stays false unless CreateProcessA
// succeeds, so the destructor kills only a started child.
struct Probe::Process {
  PROCESS_INFORMATION info{};
  HANDLE output = nullptr;
  std::string pending;
  bool running = false;
};

Probe::Probe(const std::string& place, const std::vector<std::string>& addresses)
    : process_(std::make_unique<Process>()) {
  // The pipe is created inheritable so the child can receive the write end. The read end is then
  // made non-inheritable, so the child does not hold it open.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE write = nullptr;
  if (!CreatePipe(&process_->output, &write, &inherit, 0)) return;
  SetHandleInformation(process_->output, HANDLE_FLAG_INHERIT, 0);
  // Each argument is wrapped in double quotes, so a place or address containing spaces reaches the
  // child as a single argument.
  std::string commandLine = "\"" + ProbePath() + "\" \"" + place + "\"";
  for (const std::string& address : addresses) commandLine += " \"" + address + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  // Passing TRUE for handle inheritance is what lets the child write into the pipe.
  process_->running = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                     &startup, &process_->info) != 0;
  // The parent's copy of the write end is closed, so ReadFile reports the end once the child has
  // exited.
  CloseHandle(write);
}

Probe::~Probe() {
  if (process_->running) Kill();
  if (process_->output != nullptr) CloseHandle(process_->output);
  if (process_->info.hProcess != nullptr) {
    CloseHandle(process_->info.hThread);
    CloseHandle(process_->info.hProcess);
  }
}

// Line keeps reading 512-byte chunks until pending holds a newline, then returns the text before
// it with any CR removed. A failed read, or one that returns zero bytes, yields "(end)".
std::string Probe::Line() {
  std::string& pending = process_->pending;
  for (;;) {
    if (const auto end = pending.find('\n'); end != std::string::npos) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    char chunk[512];
    DWORD got = 0;
    if (process_->output == nullptr || !ReadFile(process_->output, chunk, sizeof chunk, &got, nullptr) || got == 0) {
      return "(end)";
    }
    pending.append(chunk, got);
  }
}

int Probe::Wait() {
  if (process_->info.hProcess == nullptr) return -1;
  // Wait gives up after 60 seconds; a child still alive then reports STILL_ACTIVE, which is
  // returned as -1.
  WaitForSingleObject(process_->info.hProcess, 60000);
  DWORD code = 0;
  GetExitCodeProcess(process_->info.hProcess, &code);
  process_->running = false;
  return code == STILL_ACTIVE ? -1 : static_cast<int>(code);
}

void Probe::Kill() {
  // TerminateProcess ends the child with no cleanup, and 137 becomes its exit code, which the Wait
  // that follows returns.
  TerminateProcess(process_->info.hProcess, 137);
  Wait();
}

}  // namespace tunelark::hand_over
