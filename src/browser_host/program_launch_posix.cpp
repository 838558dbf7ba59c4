// The program started in a session of its own, so that the browser ending
// this host's group does not end it, with standard input and output on
// /dev/null: this host's output is the browser's channel.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "browser_host/program_launch.h"

extern char** environ;

namespace tunelark::browser_host {
namespace {

std::string ProgramPath() {
  if (const char* chosen = std::getenv("TUNELARK_PROGRAM"); chosen != nullptr && chosen[0] != '\0') return chosen;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (self.parent_path() / "tunelark").string();
}

}  // namespace

std::string StartProgram() {
  const std::string program = ProgramPath();
  if (program.empty()) return "cannot find Tunelark beside the browser host";
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t child = 0;
  const int error = posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return "cannot start " + program + ": " + std::strerror(error);
  return {};
}

}  // namespace tunelark::browser_host
