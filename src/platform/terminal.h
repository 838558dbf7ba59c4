// The standard streams: whether a person is likely watching standard error
// (only a terminal gets the progress line drawn in place), and streams that
// carry bytes as they are.
#pragma once

namespace tunelark {

bool StandardErrorIsTerminal();

// Standard input and output pass every byte unchanged: a program that
// speaks a binary protocol over them (the browser's native messages, whose
// lengths are bytes) must not have 0x0a turned into 0x0d 0x0a.
void UseBinaryStandardStreams();

}  // namespace tunelark
