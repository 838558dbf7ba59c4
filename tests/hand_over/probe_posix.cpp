// The stand-in program started by fork and exec, its standard output a pipe.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "probe.h"

namespace tunelark::hand_over {

std::string TestPlace(const std::filesystem::path& scratch) { return (scratch / "tunelark").string(); }

// pid stays -1 until fork runs, output is the read end of the pipe, and running tells the
// destructor that the child still has to be killed and reaped.
struct Probe::Process {
  pid_t pid = -1;
  FILE* output = nullptr;
  bool running = true;
};

Probe::Probe(const std::string& place, const std::vector<std::string>& addresses)
    : process_(std::make_unique<Process>()) {
  int out[2];
  // If pipe fails, output stays null, so Line returns "(end)".
  if (pipe(out) != 0) return;
  process_->pid = fork();
  // In the child, stdout is moved onto the pipe's write end and both original ends are closed.
  // _exit(127) follows only if execv fails, and it skips the flushing of stdio buffers copied from
  // the parent.
  if (process_->pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv{const_cast<char*>(TUNELARK_HAND_OVER_PROBE), const_cast<char*>(place.c_str())};
    for (const std::string& address : addresses) argv.push_back(const_cast<char*>(address.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent closes its write end so that fgets sees end-of-file once the child exits.
  close(out[1]);
  process_->output = fdopen(out[0], "r");
}

Probe::~Probe() {
  if (process_->running) Kill();
  if (process_->output) std::fclose(process_->output);
}

std::string Probe::Line() {
  char line[512];
  // A line of 511 characters or more comes back in pieces.
  if (!process_->output || !std::fgets(line, sizeof line, process_->output)) return "(end)";
  std::string text(line);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

int Probe::Wait() {
  int status = 0;
  waitpid(process_->pid, &status, 0);
  process_->running = false;
  // A child ended by a signal, such as the SIGKILL in Kill, did not exit normally and reports -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Probe::Kill() {
  // SIGKILL cannot be caught, so the child gets no chance to tidy up; Wait then reaps it.
  kill(process_->pid, SIGKILL);
  Wait();
}

}  // namespace tunelark::hand_over
