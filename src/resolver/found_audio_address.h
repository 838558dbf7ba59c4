// Whether what a recipe left in Download is an audio address at all.
#pragma once

#include <string_view>

namespace tunelark {

// Empty is not; nor is a bare site address (scheme and host, nothing or "/"
// after them), which is what the recipes that prefix a site address leave
// when the page lacks the markers of the file's path.
bool FoundAudioAddress(std::string_view download);

}  // namespace tunelark
