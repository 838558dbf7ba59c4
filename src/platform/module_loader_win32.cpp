// Modules on Windows: the DLL beside the program, by its full wide path so
// that no other folder of the search order can supply one of that name.
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/module_loader.h"
#include "platform/program_folder.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

// The names are the Linux module files'; the DLL has the same stem.
std::filesystem::path ModuleFile(const char* moduleName) {
  std::filesystem::path name = Utf8Path(moduleName);
  name.replace_extension(L".dll");
  return ProgramFolder() / name;
}

}  // namespace

bool ModuleInstalled(const char* moduleName) {
  std::error_code error;
  return std::filesystem::is_regular_file(ModuleFile(moduleName), error);
}

void* LoadModuleFunction(const char* moduleName, const char* function) {
  const HMODULE module = LoadLibraryW(ModuleFile(moduleName).c_str());
  if (module == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(module, function));
}

}  // namespace tunelark
