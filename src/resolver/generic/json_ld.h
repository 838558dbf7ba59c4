// The audio addresses a JSON-LD block names, read by a small JSON reader of
// its own that never throws and bounds its nesting.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tunelark {

struct JsonLdAudio {
  bool valid = false;  // the text is one JSON value, blanks around it aside
  // In document order: the contentUrl of every AudioObject, and of the
  // audio of every MusicRecording, at any depth (lists, @graph, nesting).
  // Strings as JSON gives them, escapes undone.
  std::vector<std::string> contentUrls;
};

JsonLdAudio AudioInJsonLd(std::string_view json);

}  // namespace tunelark
