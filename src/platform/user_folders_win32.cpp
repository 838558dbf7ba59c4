// The user's folders on Windows: the AppData folders the environment names
// (or their known folders), and the Music known folder.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "platform/user_folders.h"

namespace tunelark {
namespace {

std::filesystem::path KnownFolder(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  std::filesystem::path folder;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) folder = path;
  CoTaskMemFree(path);
  return folder;
}

// The folder %VARIABLE% names, as the user's environment has it (a
// portable setup or a test may point it elsewhere); the known folder when
// the variable is not set.
std::filesystem::path EnvironmentFolder(const wchar_t* variable, const KNOWNFOLDERID& id) {
  const DWORD length = GetEnvironmentVariableW(variable, nullptr, 0);
  if (length > 1) {
    std::wstring value(length, L'\0');
    value.resize(GetEnvironmentVariableW(variable, value.data(), length));
    if (!value.empty()) return value;
  }
  return KnownFolder(id);
}

}  // namespace

std::filesystem::path StateFolder() { return EnvironmentFolder(L"LOCALAPPDATA", FOLDERID_LocalAppData) / L"Tunelark"; }
std::filesystem::path ConfigFolder() { return EnvironmentFolder(L"APPDATA", FOLDERID_RoamingAppData) / L"Tunelark"; }
std::filesystem::path MusicFolder() { return KnownFolder(FOLDERID_Music); }

}  // namespace tunelark
