#include "car_stick/stick_check.h"

#include <array>

#include "text/ascii.h"

namespace tunelark {
namespace {

// What an encoded file holds besides its audio: the tags and the last frame.
constexpr std::uint64_t kTagBytes = 4096;
// The bit rates assumed for a file whose length is not known: lossy songs
// from these sites are mostly 128 kbit/s; lossless ones about 900.
constexpr double kLossyBitRate = 128000;
constexpr double kLosslessBitRate = 900000;

}  // namespace

StickFileSystem ClassifyFileSystem(std::string_view name) {
  std::string lower = LowerAscii(name);
  // A FUSE mount names its program after "fuse." (fuse.fusefat); a bare
  // "fuseblk" says nothing.
  if (StartsWithLowerAscii(lower, "fuse.")) lower.erase(0, 5);
  for (std::string_view fat : {"vfat", "msdos", "fat", "fat12", "fat16", "fat32", "fusefat"}) {
    if (lower == fat) return StickFileSystem::Fat;
  }
  if (lower == "exfat" || lower == "exfat-fuse") return StickFileSystem::ExFat;
  if (lower == "ntfs" || lower == "ntfs3" || lower == "ntfs-3g") return StickFileSystem::Ntfs;
  constexpr std::array<std::string_view, 12> kComputers{"ext2", "ext3", "ext4", "btrfs", "xfs", "f2fs",
                                                        "hfs", "hfsplus", "apfs", "refs", "jfs", "zfs"};
  for (std::string_view other : kComputers) {
    if (lower == other) return StickFileSystem::Other;
  }
  return StickFileSystem::Unknown;
}

std::optional<std::string> FileSystemWarning(std::string_view name) {
  switch (ClassifyFileSystem(name)) {
    case StickFileSystem::Ntfs: return std::string("这个U盘是 NTFS 格式，很多车机读不了");
    case StickFileSystem::Other: return "这个U盘是 " + std::string(name) + " 格式，很多车机读不了";
    default: return std::nullopt;
  }
}

std::uint64_t EstimatedSongBytes(std::uint64_t fileBytes, std::optional<double> seconds, long bitRate, bool copied,
                                 bool lossless) {
  if (copied) return fileBytes + kTagBytes;
  const double length =
      seconds ? *seconds : static_cast<double>(fileBytes) * 8 / (lossless ? kLosslessBitRate : kLossyBitRate);
  return static_cast<std::uint64_t>(length * static_cast<double>(bitRate) / 8) + kTagBytes;
}

std::optional<std::string> SpaceShortfall(std::uint64_t needed, std::optional<std::uint64_t> free) {
  if (!free || needed <= *free) return std::nullopt;
  const auto mebibytes = [](std::uint64_t bytes) { return std::to_string((bytes + (1U << 20) - 1) >> 20); };
  return "the songs need about " + mebibytes(needed) + " MiB but the stick has " + mebibytes(*free) +
         " MiB free; nothing was written";
}

}  // namespace tunelark
