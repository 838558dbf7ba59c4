/*
 * Reads a batch list line by line, trimming each line and passing what is left to ScanAddresses.
 */
#include "cli/batch_input.h"

#include <iterator>
#include <string_view>

#include "net/addresses_in_text.h"

namespace tunelark {

std::vector<std::string> ReadBatchAddresses(std::istream& in) {
  std::vector<std::string> addresses;
  std::string line;
  while (std::getline(in, line)) {
    std::string_view text(line);
    // A line without a zero byte gives npos, which substr takes as the whole line.
    text = text.substr(0, text.find('\0'));
    constexpr std::string_view kBlanks = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) continue;
    // find_last_not_of cannot return npos here, since `first` already found a non-blank byte.
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    if (text.front() == '#') continue;
    std::vector<std::string> found = ScanAddresses(text);
    // Keeping the unmatched text lets the run report that line instead of dropping it.
    if (found.empty()) {
      addresses.emplace_back(text);
    } else {
      addresses.insert(addresses.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
  }
  return addresses;
}

}  // namespace tunelark
