#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  // Standard output carries UTF-8 made from page bytes; C stdio is not used,
  // so the streams need not stay in step with it.
  std::ios::sync_with_stdio(false);
  try {
    std::vector<std::string> arguments = tunelark::ArgumentsInUtf8(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return tunelark::RunCli(argc, pointers.data(), std::cin, std::cout, std::cerr, tunelark::StandardErrorIsTerminal());
  } catch (const std::exception& error) {
    std::cerr << "tunelark-cli: " << error.what() << '\n';
  } catch (...) {
    std::cerr << "tunelark-cli: unexpected failure\n";
  }
  return tunelark::kExitSomeUnresolved;
}
