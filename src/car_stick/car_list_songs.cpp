// The finished songs of the list, as an export takes them.
#include "car_stick/car_list_songs.h"

#include <algorithm>
#include <system_error>

#include "text/utf8_path.h"

namespace tunelark {

std::vector<CarSource> CarSourcesOfList(const std::vector<Song>& songs, const std::vector<SongId>& selected) {
  std::vector<CarSource> sources;
  for (const Song& song : songs) {
    if (!selected.empty() && std::find(selected.begin(), selected.end(), song.id) == selected.end()) continue;
    if (song.state != SongState::Done || song.file.empty()) continue;
    std::error_code error;
    if (!std::filesystem::is_regular_file(song.file, error)) continue;
    // The title the list shows, as the file keeps it without one.
    std::string title = song.title.empty() ? PathUtf8(song.file.stem()) : song.title;
    sources.push_back({song.file, std::move(title)});
  }
  return sources;
}

}  // namespace tunelark
