// The standard streams: whether a person is likely watching standard error
// (only a terminal gets the progress line drawn in place), and streams that
// carry bytes as they are; the program's arguments as UTF-8.
#pragma once

#include <string>
#include <vector>

namespace tunelark {

bool StandardErrorIsTerminal();

// Standard input and output pass every byte unchanged: a program that
// speaks a binary protocol over them (the browser's native messages, whose
// lengths are bytes) must not have 0x0a turned into 0x0d 0x0a.
void UseBinaryStandardStreams();

// The program's arguments in UTF-8, whatever the system's code page: a
// folder or a name typed in Chinese must reach the program as typed, and
// Windows hands `main` its arguments in the ANSI code page, where Chinese
// is lost.
std::vector<std::string> ArgumentsInUtf8(int argc, char** argv);

}  // namespace tunelark
