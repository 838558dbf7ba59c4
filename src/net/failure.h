// How every layer tells a user why something did not work: the reason in
// plain words, or nothing when it went well.
#pragma once

#include <optional>
#include <string>

namespace tunelark {

using Failure = std::optional<std::string>;

}  // namespace tunelark
