// Modules on Linux: dlopen beside the program (a build tree), then in the
// installation's module folder, found from where the program itself is.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/module_loader.h"

namespace tunelark {
namespace {

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

std::vector<std::filesystem::path> Candidates(const char* moduleName) {
  const std::filesystem::path folder = ProgramFolder();
  return {folder / moduleName, folder / TUNELARK_MODULE_DIR_FROM_PROGRAM / moduleName};
}

}  // namespace

bool ModuleInstalled(const char* moduleName) {
  std::error_code error;
  for (const std::filesystem::path& candidate : Candidates(moduleName)) {
    if (std::filesystem::is_regular_file(candidate, error)) return true;
  }
  return false;
}

void* LoadModuleFunction(const char* moduleName, const char* function) {
  for (const std::filesystem::path& candidate : Candidates(moduleName)) {
    if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      if (void* address = dlsym(module, function)) return address;
    }
  }
  return nullptr;
}

}  // namespace tunelark
