/*
 * Finds the songs to export from the names given. A folder gives its song files in natural name
 * order, and a file is taken as it is; each takes its stem as its title. NaturalNames lists a
 * folder's visible files or folders in that order for this and for the sort.
 */
#include "car_stick/car_sources.h"

#include <algorithm>
#include <system_error>

#include "car_stick/natural_order.h"
#include "text/ascii.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

CarSource SourceOf(const std::filesystem::path& file) { return {file, PathUtf8(file.stem()), {}}; }

}  // namespace

bool IsSongFileName(std::string_view utf8Name) {
  // Takes the text after the last dot, with case ignored: "Song.MP3" matches, while "mp3" with no
  // dot does not.
  const std::size_t dot = utf8Name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string extension = LowerAscii(utf8Name.substr(dot + 1));
  for (std::string_view song : {"mp3", "m4a", "mp4", "aac", "wma", "flac", "wav", "ogg", "opus", "ape"}) {
    if (extension == song) return true;
  }
  return false;
}

std::vector<std::string> NaturalNames(const std::filesystem::path& folder, bool folders) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = PathUtf8(entry.path().filename());
    // Names starting with a dot count as hidden and are skipped, as are empty ones.
    if (name.empty() || name.front() == '.') continue;
    // With the error-code form, an entry whose type cannot be read is left out.
    if (folders ? entry.is_directory(error) : entry.is_regular_file(error)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  return names;
}

std::variant<std::vector<CarSource>, std::string> CollectCarSources(const std::vector<std::string>& named) {
  std::vector<CarSource> sources;
  for (const std::string& name : named) {
    const std::filesystem::path path = Utf8Path(name);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      for (const std::string& file : NaturalNames(path, false)) {
        if (IsSongFileName(file)) sources.push_back(SourceOf(path / Utf8Path(file)));
      }
    } else if (std::filesystem::is_regular_file(path, error)) {
      // A file named on its own is taken whatever its extension, unlike the files found in a
      // folder.
      sources.push_back(SourceOf(path));
    } else {
      // The first name that is neither a file nor a folder ends the collection, and no sources are
      // returned.
      return "'" + name + "' is neither a song nor a folder";
    }
  }
  return sources;
}

}  // namespace tunelark
