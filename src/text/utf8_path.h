// File names travel through the program as UTF-8; the system takes paths in
// its own form (UTF-16 on Windows). These two cross that edge.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tunelark {

// A UTF-8 file name or path as the system's path.
std::filesystem::path Utf8Path(std::string_view utf8);

// The path as UTF-8, for messages and records.
std::string PathUtf8(const std::filesystem::path& path);

}  // namespace tunelark
