// The names in an exFAT folder in the order of its directory entries, read
// from the image itself: what a FUSE mount lists is its own cache's order,
// not the order a head unit reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunelark::testing {

// The UTF-8 names of the live entries of the folder at `path` ("" for the
// root, "01" for a folder in it); nothing when the image or folder cannot
// be read.
std::optional<std::vector<std::string>> ExfatEntries(std::string_view image, std::string_view path);

}  // namespace tunelark::testing
