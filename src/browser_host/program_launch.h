// Starting the window program when the browser hands over addresses and
// none runs: the one installed beside this host.
#pragma once

#include <string>

namespace tunelark::browser_host {

// Starts the program on its own, cut off from the browser's pipes and
// outliving this host; the reason when it could not be started, else
// empty. TUNELARK_PROGRAM, when set, names another program to start (a
// build tree, a test).
std::string StartProgram();

}  // namespace tunelark::browser_host
