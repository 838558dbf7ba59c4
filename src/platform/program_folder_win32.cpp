// The program's own path, asked of Windows with a buffer that grows until
// a long path fits.
#include <windows.h>

#include <string>

#include "platform/program_folder.h"

namespace tunelark {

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

}  // namespace tunelark
