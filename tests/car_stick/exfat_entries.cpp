/*
 * Lists a folder of an exFAT image straight from its bytes. ExfatEntries reads the volume layout
 * from the boot sector into a Volume and loads the root folder by walking its FAT chain. For each
 * path part, Entries parses the current folder's 32-byte records and Volume::Folder loads the
 * clusters of the entry whose name matches. The names of the last folder loaded are returned in
 * record order, and any step that cannot be read yields nullopt.
 */
#include "exfat_entries.h"

#include <cstdint>

namespace tunelark::testing {
namespace {

// Reads `size` bytes at `at` as a little-endian number, putting the highest byte into the shift
// first: bytes 0x34 0x12 with size 2 give 0x1234. The caller keeps at + size within bytes.
std::uint64_t Little(std::string_view bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Encodes a value below 0x10000 as one to three UTF-8 bytes, so 0xE9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

struct Volume {
  std::string_view image;
  std::uint64_t sectorShift = 0;
  std::uint64_t clusterBytes = 0;
  std::uint64_t fat = 0;   // byte offset
  std::uint64_t heap = 0;  // byte offset

  // Cluster numbers start at 2 in the heap: with the heap at 0x10000 and 4096-byte clusters,
  // cluster 5 begins at 0x13000.
  std::uint64_t ClusterAt(std::uint64_t cluster) const { return heap + (cluster - 2) * clusterBytes; }

  // The folder's bytes: `length` from `first`, contiguous or along the FAT.
  std::optional<std::string> Folder(std::uint64_t first, std::uint64_t length, bool contiguous) const {
    std::string bytes;
    std::uint64_t cluster = first;
    // Whole clusters are appended, so the result can run past `length` by up to one cluster, and a
    // cluster number below 2 ends the walk.
    while (bytes.size() < length && cluster >= 2) {
      const std::uint64_t at = ClusterAt(cluster);
      if (at + clusterBytes > image.size()) return std::nullopt;
      bytes.append(image.substr(at, clusterBytes));
      cluster = contiguous ? cluster + 1 : Little(image, fat + 4 * cluster, 4);
      // FAT values from 0xFFFFFFF7 up end the chain, while a contiguous folder stops only on
      // length.
      if (!contiguous && cluster >= 0xFFFFFFF7) break;
    }
    return bytes;
  }
};

struct Entry {
  std::string name;
  std::uint64_t first = 0;
  std::uint64_t length = 0;
  bool contiguous = false;
};

std::vector<Entry> Entries(std::string_view folder) {
  std::vector<Entry> entries;
  for (std::size_t at = 0; at + 32 <= folder.size(); at += 32) {
    const auto type = static_cast<std::uint8_t>(folder[at]);
    // A zero type byte marks the end of the used records.
    if (type == 0x00) break;
    if (type != 0x85) continue;  // deleted entries lose their top bit
    const std::size_t secondaries = static_cast<std::uint8_t>(folder[at + 1]);
    Entry entry;
    std::size_t nameLength = 0;
    // Secondaries that would run past the folder's bytes are skipped, and the entry is still kept.
    for (std::size_t s = 1; s <= secondaries && at + 32 * s + 32 <= folder.size(); ++s) {
      const std::string_view part = folder.substr(at + 32 * s, 32);
      const auto partType = static_cast<std::uint8_t>(part[0]);
      if (partType == 0xC0) {
        // Bit 1 of the stream record's flags marks data that needs no FAT chain.
        entry.contiguous = (static_cast<std::uint8_t>(part[1]) & 2) != 0;
        nameLength = static_cast<std::uint8_t>(part[3]);
        entry.first = Little(part, 20, 4);
        entry.length = Little(part, 24, 8);
      } else if (partType == 0xC1) {
        // Each name record holds 15 UTF-16 units from byte 2, and nameLength counts down across
        // records so that padding after the name is dropped.
        for (std::size_t c = 0; c < 15 && nameLength > 0; ++c, --nameLength) {
          AppendUtf8(entry.name, static_cast<std::uint32_t>(Little(part, 2 + 2 * c, 2)));
        }
      }
    }
    entries.push_back(std::move(entry));
    // Skips the secondaries already read, on top of the loop's own step of 32.
    at += 32 * secondaries;
  }
  return entries;
}

}  // namespace

std::optional<std::vector<std::string>> ExfatEntries(std::string_view image, std::string_view path) {
  if (image.size() < 512 || image.substr(3, 8) != "EXFAT   ") return std::nullopt;
  Volume volume;
  volume.image = image;
  volume.sectorShift = static_cast<std::uint8_t>(image[108]);
  // Both shifts are powers of two: a sector shift of 9 and a cluster shift of 3 give 4096-byte
  // clusters.
  volume.clusterBytes = std::uint64_t{1} << (volume.sectorShift + static_cast<std::uint8_t>(image[109]));
  volume.fat = Little(image, 80, 4) << volume.sectorShift;
  volume.heap = Little(image, 88, 4) << volume.sectorShift;
  // The root has no stored length, so passing the largest length leaves only the end of its FAT
  // chain to stop the read.
  auto folder = volume.Folder(Little(image, 96, 4), ~std::uint64_t{0}, false);
  while (folder && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    std::optional<std::string> inner;
    for (const Entry& entry : Entries(*folder)) {
      // When several entries share the name, the last one read wins. If none matches, inner stays
      // empty and the walk ends in nullopt.
      if (entry.name == part) inner = volume.Folder(entry.first, entry.length, entry.contiguous);
    }
    folder = std::move(inner);
  }
  if (!folder) return std::nullopt;
  std::vector<std::string> names;
  for (Entry& entry : Entries(*folder)) names.push_back(std::move(entry.name));
  return names;
}

}  // namespace tunelark::testing
