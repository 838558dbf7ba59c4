// The channel between starts of the program, one half per platform: on
// Linux a local socket in the user's runtime folder beside a lock file held
// with flock; on Windows a named pipe only the same user may open. Either
// way the kernel lets go of the claim when its holder dies, even by kill -9,
// so a dead program never blocks the next start.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tunelark::hand_over {

// One connection's bytes, both ways; each call gives up after a short
// while, so that a peer that stops talking holds no one up.
class Connection {
 public:
  virtual ~Connection() = default;
  // Exactly `size` bytes, or false.
  virtual bool ReadExactly(char* into, std::size_t size) = 0;
  virtual bool WriteAll(std::string_view bytes) = 0;
};

// The running program's end: it holds the claim for as long as it lives.
class ChannelOwner {
 public:
  virtual ~ChannelOwner() = default;
  // The next start that connects; nothing once Stop has been called or the
  // channel has failed.
  virtual std::unique_ptr<Connection> Accept() = 0;
  // From any thread: a waiting Accept returns nothing, and so does every
  // later one.
  virtual void Stop() = 0;
};

enum class ClaimState {
  Owned,    // this start is the running program
  Taken,    // another running program holds the channel
  Failed,   // no channel could be made; the program runs on its own
};

struct Claim {
  ClaimState state = ClaimState::Failed;
  std::unique_ptr<ChannelOwner> owner;  // when Owned
  std::string failure;                  // when Failed
};

// Where this user's channel lives: on Linux a folder
// ($XDG_RUNTIME_DIR/tunelark, else /tmp/tunelark-UID), on Windows a pipe's
// name made of the user's SID. Empty when it cannot be said.
std::string DefaultPlace();

Claim ClaimChannel(const std::string& place);

// A connection to the program that holds the channel at `place`; nothing
// when none listens there.
std::unique_ptr<Connection> Connect(const std::string& place);

}  // namespace tunelark::hand_over
