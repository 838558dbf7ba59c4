// The sticks plugged in now on Windows: the removable drives with a FAT or
// exFAT volume, named as Explorer names them ("KINGSTON (E:)").
#include <windows.h>

#include <filesystem>
#include <string>

#include "car_stick/car_sticks.h"
#include "car_stick/stick_check.h"
#include "text/utf8_path.h"

namespace tunelark {

std::vector<CarStick> FindCarSticks() {
  std::vector<CarStick> sticks;
  const DWORD drives = GetLogicalDrives();
  for (int letter = 0; letter < 26; ++letter) {
    if ((drives & (DWORD{1} << letter)) == 0) continue;
    const wchar_t root[] = {static_cast<wchar_t>(L'A' + letter), L':', L'\\', 0};
    if (GetDriveTypeW(root) != DRIVE_REMOVABLE) continue;
    wchar_t name[MAX_PATH + 1] = {};
    wchar_t fileSystem[MAX_PATH + 1] = {};
    // A card reader's empty slot has no volume to read.
    if (!GetVolumeInformationW(root, name, MAX_PATH + 1, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1)) {
      continue;
    }
    CarStick stick;
    stick.fileSystem = PathUtf8(std::filesystem::path(fileSystem));
    const StickFileSystem kind = ClassifyFileSystem(stick.fileSystem);
    if (kind != StickFileSystem::Fat && kind != StickFileSystem::ExFat) continue;
    stick.folder = std::filesystem::path(root);
    const std::string drive = PathUtf8(std::filesystem::path(std::wstring(root, 2)));
    const std::string label = PathUtf8(std::filesystem::path(name));
    stick.label = (label.empty() ? "U盘" : label) + " (" + drive + ")";
    ULARGE_INTEGER available{};
    if (GetDiskFreeSpaceExW(root, &available, nullptr, nullptr)) stick.freeBytes = available.QuadPart;
    sticks.push_back(std::move(stick));
  }
  return sticks;
}

}  // namespace tunelark
