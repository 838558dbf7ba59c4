// Linux: the mount table entry with the longest mount point above the
// folder, and statvfs.
#include <mntent.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <system_error>

#include "platform/volume_facts.h"

namespace tunelark {
namespace {

bool Under(const std::string& path, const std::string& mountPoint) {
  if (mountPoint == "/") return true;
  return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

}  // namespace

VolumeFacts VolumeOf(const std::filesystem::path& folder) {
  VolumeFacts facts;
  std::error_code error;
  const std::string path = std::filesystem::weakly_canonical(folder, error).string();
  if (FILE* table = setmntent("/proc/self/mounts", "r")) {
    std::size_t longest = 0;
    mntent entry{};
    char buffer[4096];
    while (getmntent_r(table, &entry, buffer, sizeof buffer) != nullptr) {
      const std::string mountPoint = entry.mnt_dir;
      if (Under(path, mountPoint) && mountPoint.size() >= longest) {
        longest = mountPoint.size();
        facts.fileSystem = entry.mnt_type;
      }
    }
    endmntent(table);
  }
  struct statvfs status {};
  // A filesystem that counts no blocks (fusefat) cannot say its free space.
  if (statvfs(path.c_str(), &status) == 0 && status.f_blocks != 0) {
    facts.freeBytes = static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
  }
  return facts;
}

}  // namespace tunelark
