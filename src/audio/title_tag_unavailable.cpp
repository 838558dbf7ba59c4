// The build without a tag library (Windows): --embed-metadata is refused
// before anything is downloaded, so nothing calls WriteTitleTag.
#include "audio/title_tag.h"

namespace tunelark {

bool TitleTagsAvailable() { return false; }

std::optional<std::string> WriteTitleTag(const std::filesystem::path&, std::string_view, std::string_view) {
  return "this build cannot write tags";
}

}  // namespace tunelark
