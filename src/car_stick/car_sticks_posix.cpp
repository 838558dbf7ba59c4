// The sticks mounted now on Linux: the mount table, and each one's free space.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "car_stick/car_sticks.h"

namespace tunelark {

std::vector<CarStick> FindCarSticks() {
  std::ifstream in("/proc/self/mounts");
  const std::string table{std::istreambuf_iterator<char>(in), {}};
  std::vector<CarStick> sticks = SticksInMountTable(table);
  for (CarStick& stick : sticks) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(stick.folder, error);
    if (!error) stick.freeBytes = space.available;
  }
  return sticks;
}

}  // namespace tunelark
