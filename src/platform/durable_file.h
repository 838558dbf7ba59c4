// Files that must never be seen half written: a finished song, the list,
// the settings, the download archive. Each is written beside its place,
// flushed to the disk and renamed over it in one step, so that after a
// crash or on a full disk the place holds either the old file or the whole
// new one. Every failure comes back as the system's reason in plain words.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "net/failure.h"

namespace tunelark {

// Writes the file's bytes to the disk, then puts it in place of `to` in one
// step, so that `to` is either what it was or the whole new file. The one
// flush-then-rename of the program: every step below ends in it.
// The new name's entry in its folder is on the disk when CommitFile returns
// (`Synced`), or left for a later SyncFolder (`Later`), for a caller that
// commits many files into one folder in a row: the file is whole on the
// disk before its name is either way.
enum class NewName { Synced, Later };
Failure CommitFile(const std::filesystem::path& from, const std::filesystem::path& to,
                   NewName name = NewName::Synced);

// The folder's entries written to the disk; where that cannot be done, as
// on Windows, whose renames are written through, nothing.
void SyncFolder(const std::filesystem::path& folder);

// Writes `bytes` to FILE.new in the same folder (made if missing) and
// commits it over `file`; when that fails, `file` is as it was and no
// FILE.new stays behind.
Failure WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// The whole file; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Moves a file that cannot be used aside as FILE.bad, replacing an older
// one, so that the user still has it; the new path, or nothing.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file);

// The folder and those above it, made where missing.
Failure MakeFolder(const std::filesystem::path& folder);

// The size of a regular file, or nothing when there is none.
std::optional<std::uint64_t> FileSize(const std::filesystem::path& path);

}  // namespace tunelark
