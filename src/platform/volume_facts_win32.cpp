// Windows: GetVolumeInformationW on the folder's volume, and its free space.
#include <windows.h>

#include "platform/volume_facts.h"
#include "text/utf8_path.h"

namespace tunelark {

VolumeFacts VolumeOf(const std::filesystem::path& folder) {
  VolumeFacts facts;
  wchar_t root[MAX_PATH + 1] = {};
  // GetVolumeInformationW needs the volume's root, so the folder is first mapped to the root it
  // lies on; if either call fails, fileSystem stays empty.
  if (GetVolumePathNameW(folder.c_str(), root, MAX_PATH) != 0) {
    wchar_t name[MAX_PATH + 1] = {};
    if (GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, name, MAX_PATH) != 0) {
      facts.fileSystem = PathUtf8(std::filesystem::path(name));
    }
  }
  ULARGE_INTEGER available{};
  // The first output is the space free to the calling user, which quotas may make smaller than the
  // volume's total free space.
  if (GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) != 0) {
    facts.freeBytes = static_cast<std::uint64_t>(available.QuadPart);
  }
  return facts;
}

}  // namespace tunelark
