// One shape for every step's failure: the reason in words, or none.
#pragma once

#include <optional>
#include <string>

namespace tunelark::audio {

using Failure = std::optional<std::string>;

}  // namespace tunelark::audio
