/*
 * Finds a named function inside a shared module, first beside the running program and then in
 * TUNELARK_MODULE_DIR_FROM_PROGRAM under that folder. It gives nullptr when neither place yields
 * the function.
 */
#include "cli/program_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace tunelark {
namespace {

// An empty path when the link cannot be read, so the candidates become the bare relative names.
std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

void* LoadModuleFunction(const char* moduleName, const char* function) {
  const std::filesystem::path folder = ProgramFolder();
  for (const std::filesystem::path& candidate :
       {folder / moduleName, folder / TUNELARK_MODULE_DIR_FROM_PROGRAM / moduleName}) {
    // RTLD_NOW resolves all of the module's symbols at load, so a module with a missing dependency
    // fails here.
    if (void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      if (void* address = dlsym(module, function)) return address;
    }
  }
  return nullptr;
}

}  // namespace tunelark
