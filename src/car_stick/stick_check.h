// The checks before anything is written to a stick: whether head units read
// its filesystem, and whether the songs fit in its free space.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

enum class StickFileSystem {
  Fat,      // FAT12/16/32: every head unit reads it
  ExFat,    // most newer units read it
  Ntfs,     // few units read it
  Other,    // a filesystem of computers (ext4, btrfs, HFS+…): units do not read it
  Unknown,  // the system does not say (a FUSE mount): go ahead silently
};

// From the name the mount table or GetVolumeInformationW gives.
StickFileSystem ClassifyFileSystem(std::string_view name);

// The warning for a filesystem head units may not read, in the words a
// person reads ("这个U盘是 NTFS 格式，很多车机读不了"); nothing for FAT, exFAT
// and the unknown.
std::optional<std::string> FileSystemWarning(std::string_view name);

// The bytes a song will take on the stick: a copied one its own size, an
// encoded one its length at the bit rate. `seconds` is its length, or an
// estimate from the file's size when unknown (`lossless`: a file of
// uncompressed or losslessly packed audio).
std::uint64_t EstimatedSongBytes(std::uint64_t fileBytes, std::optional<double> seconds, long bitRate,
                                 bool copied, bool lossless);

// The reason, when `needed` bytes do not fit in `free` (with room kept for
// the folders and tags); nothing when they fit or the free space is unknown.
std::optional<std::string> SpaceShortfall(std::uint64_t needed, std::optional<std::uint64_t> free);

}  // namespace tunelark
