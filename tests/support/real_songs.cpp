#include "real_songs.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tunelark::testing {
namespace {

std::optional<std::string> ReadSong(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file of the kind the address's extension names: MP4 audio is AAC in
// the same container as M4A.
std::string_view SongKind(std::string_view address) {
  const std::string_view extension = address.substr(address.rfind('.') + 1);
  return extension == "mp4" ? "m4a" : extension;
}

}  // namespace

int ServeRealSongs(FixtureSite& site, const std::filesystem::path& folder, const std::vector<std::string>& addresses) {
  int served = 0;
  for (const std::string& address : addresses) {
    if (auto song = ReadSong(folder / ("song." + std::string(SongKind(address))))) {
      site.Serve(address, std::move(*song));
      ++served;
    }
  }
  return served;
}

}  // namespace tunelark::testing
