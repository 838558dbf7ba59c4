// The mounted drives worth offering as a car stick: those with a filesystem
// head units read (FAT and exFAT), found where the desktop mounts removable
// drives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunelark {

struct CarStick {
  std::filesystem::path folder;  // where it is mounted: "/media/li/KINGSTON", "E:\"
  std::string label;             // UTF-8, as the desktop names it: "KINGSTON", "KINGSTON (E:)"
  std::string fileSystem;        // as the system names it: "vfat", "exFAT"
  std::optional<std::uint64_t> freeBytes;
};

// The sticks of a Linux mount table's text (/proc/self/mounts): mounted
// under /media or /run/media with a FAT or exFAT filesystem, in the
// table's order, without their free space.
std::vector<CarStick> SticksInMountTable(std::string_view table);

// The sticks mounted now, with their free space: Linux from the mount
// table, Windows the removable drives.
std::vector<CarStick> FindCarSticks();

// How a destination list shows the stick: "KINGSTON（剩余 3.2 GB）".
std::string CarStickCaption(const CarStick& stick);

}  // namespace tunelark
