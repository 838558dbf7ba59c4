// tunelark-browser-host: started by the browser for the extension, it hands
// the addresses of each message to the running Tunelark, starting it when
// none runs, and answers with what the list did.
#include <iostream>

#include "browser_host/native_messages.h"
#include "browser_host/program_launch.h"
#include "hand_over/hand_over.h"
#include "platform/terminal.h"

namespace {

using namespace std::chrono_literals;

// A program just started needs the time to read its list and make its
// windows before it listens.
constexpr auto kStartPatience = 20s;

tunelark::hand_over::Answer HandOverStartingIfNeeded(const std::string& place,
                                                     const std::vector<std::string>& addresses) {
  if (auto answer = tunelark::hand_over::TryHandOver(place, addresses)) return *answer;
  if (const std::string why = tunelark::browser_host::StartProgram(); !why.empty()) {
    tunelark::hand_over::Answer failed;
    failed.error = why;
    return failed;
  }
  return tunelark::hand_over::HandOver(place, addresses, kStartPatience);
}

}  // namespace

int main() {
  tunelark::UseBinaryStandardStreams();
  std::ios::sync_with_stdio(false);
  const std::string place = tunelark::hand_over::DefaultPlace();
  return tunelark::browser_host::Serve(std::cin, std::cout, [&](const std::vector<std::string>& addresses) {
    return HandOverStartingIfNeeded(place, addresses);
  });
}
