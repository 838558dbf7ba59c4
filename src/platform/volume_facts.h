// What the system says of the drive a folder lies on: the name of its
// filesystem and its free space, for checks before a stick is filled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tunelark {

struct VolumeFacts {
  // As the system names it: the mount table's type on Linux ("vfat",
  // "exfat", "ntfs3", "fuseblk"), GetVolumeInformationW's on Windows
  // ("FAT32", "exFAT", "NTFS"); empty when unknown.
  std::string fileSystem;
  std::optional<std::uint64_t> freeBytes;  // nothing when the filesystem cannot say
};

VolumeFacts VolumeOf(const std::filesystem::path& folder);

}  // namespace tunelark
