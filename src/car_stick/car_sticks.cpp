// The mount table read as text, and a stick as a destination list shows it.
#include "car_stick/car_sticks.h"

#include <cstdio>

#include "car_stick/stick_check.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The table writes a space, tab, newline and backslash in a field as "\040",
// "\011", "\012" and "\134".
std::string Unescaped(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const bool octal = field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
                       IsOctal(field[i + 2]) && IsOctal(field[i + 3]);
    if (octal) {
      text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t end = line.find_first_of(" \t", start);
    if (end != start) fields.push_back(line.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

// Where the desktop mounts what is plugged in: udisks under /run/media/USER
// or /media/USER, older systems straight under /media.
bool IsRemovablePlace(std::string_view folder) {
  for (std::string_view place : {"/media/", "/run/media/"}) {
    if (folder.starts_with(place) && folder.size() > place.size()) return true;
  }
  return false;
}

}  // namespace

std::vector<CarStick> SticksInMountTable(std::string_view table) {
  std::vector<CarStick> sticks;
  while (!table.empty()) {
    const std::size_t end = table.find('\n');
    const std::string_view line = table.substr(0, end);
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 3) continue;
    const std::string folder = Unescaped(fields[1]);
    if (!IsRemovablePlace(folder)) continue;
    const StickFileSystem kind = ClassifyFileSystem(fields[2]);
    if (kind != StickFileSystem::Fat && kind != StickFileSystem::ExFat) continue;
    CarStick stick;
    stick.folder = Utf8Path(folder);
    stick.label = folder.substr(folder.find_last_of('/') + 1);
    stick.fileSystem = std::string(fields[2]);
    sticks.push_back(std::move(stick));
  }
  return sticks;
}

std::string CarStickCaption(const CarStick& stick) {
  if (!stick.freeBytes) return stick.label;
  char free[32];
  std::snprintf(free, sizeof free, "%.1f GB", static_cast<double>(*stick.freeBytes) / 1e9);
  return stick.label + "（剩余 " + free + "）";
}

}  // namespace tunelark
