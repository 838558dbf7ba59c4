// Where the running program's file is on Windows: the programs, DLLs and
// files installed beside it are found from there, wherever the user put the
// folder.
#pragma once

#include <filesystem>

namespace tunelark {

// The folder of the running program's file; empty when Windows cannot say.
std::filesystem::path ProgramFolder();

}  // namespace tunelark
