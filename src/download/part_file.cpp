/*
 * Creates a download's folder with any missing parents, reporting a failure with the folder's path
 * and the system's message.
 */
#include "download/part_file.h"
#include "text/utf8_path.h"

#include <system_error>

namespace tunelark {

Failure MakeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot create the folder " + PathUtf8(folder) + ": " + error.message();
  return std::nullopt;
}

}  // namespace tunelark
