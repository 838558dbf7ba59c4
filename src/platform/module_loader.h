// The program's optional modules (tags, finishing), each loaded on first
// use from beside the program (a build tree, or the Windows program's
// folder) or from the module folder of its installation, and kept loaded
// for the life of the program.
#pragma once

namespace tunelark {

// The address of `function` in the module file `moduleName`, or nullptr
// when the module or the function is missing. On Windows the module is the
// DLL of the same name ("tunelark-finish.so" is tunelark-finish.dll).
void* LoadModuleFunction(const char* moduleName, const char* function);

// Whether the module file is where LoadModuleFunction looks, without
// loading it (nor the libraries it needs).
bool ModuleInstalled(const char* moduleName);

}  // namespace tunelark
