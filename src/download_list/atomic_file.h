// Files the program keeps for itself (the list, the settings), replaced in
// one step so that a crash or a full disk never leaves half of one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "net/failure.h"

namespace tunelark {

// Writes `bytes` to a temporary file in the same folder (made if missing),
// flushes it to the disk and renames it over `file`. The reason, in plain
// words, when that fails; `file` is then as it was.
Failure WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The whole file; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Moves a file that cannot be used aside as FILE.bad, replacing an older
// one, so that the user still has it; the new path, or nothing.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file);

}  // namespace tunelark
