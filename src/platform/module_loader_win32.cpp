// Modules on Windows: the DLL beside the program, by its full wide path so
// that no other folder of the search order can supply one of that name.
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/module_loader.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

std::filesystem::path ProgramFolder() {
  std::wstring program(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (length == 0) return {};
    if (length < program.size()) {
      program.resize(length);
      return std::filesystem::path(program).parent_path();
    }
    program.resize(program.size() * 2);
  }
}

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
