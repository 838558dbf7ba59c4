// A stand-in for the program in the hand-over tests: `hand_over_probe PLACE
// [ADDRESS...]` either becomes the running one, says "running" and prints
// each address handed to it, or hands its addresses over and ends with the
// exit code a start of the program would.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "hand_over/hand_over.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::vector<std::string> addresses(argv + 2, argv + argc);
  tunelark::hand_over::Start start = tunelark::hand_over::ClaimOrHandOver(argv[1], addresses);
  if (!start.run) {
    if (!start.note.empty()) std::fprintf(stderr, "%s\n", start.note.c_str());
    return start.exitCode;
  }
  if (!start.owner) {
    std::fprintf(stderr, "%s\n", start.note.c_str());
    return 3;
  }
  std::printf("running\n");
  for (const std::string& address : addresses) std::printf("%s\n", address.c_str());
  std::fflush(stdout);
  const tunelark::hand_over::Listener listener(std::move(start.owner), [](const tunelark::hand_over::Request& request) {
    if (request.addresses.empty()) std::printf("front\n");
    for (const std::string& address : request.addresses) std::printf("%s\n", address.c_str());
    std::fflush(stdout);
    return tunelark::hand_over::Answer{true, request.addresses.size(), 0, {}};
  });
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}
