// Addresses listed in a batch file.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace tunelark {

// The addresses of a batch list, in order. Each line is cut at its first
// zero byte (an address is a text, and a text ends there) and stripped of
// blanks and tabs at both ends, which also removes the "\r" of a CRLF file;
// lines left empty and lines starting with "#" are skipped. Every address a
// line holds is taken out of it as from pasted text, so a line may carry
// several, or a share text around one; a line that holds none stays whole,
// so that the run says what is wrong with it.
std::vector<std::string> ReadBatchAddresses(std::istream& in);

}  // namespace tunelark
