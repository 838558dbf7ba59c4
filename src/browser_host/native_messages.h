// The browser's side of the hand-over: native messaging, as Chromium and
// Firefox speak it to a host they start. Each message is a 4-byte length
// in the machine's own byte order, then that many bytes of UTF-8 JSON; the
// host answers each in the same framing.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "hand_over/hand_over_message.h"

namespace tunelark::browser_host {

// The browsers' own cap on a message to the host is far above this; a
// thousand addresses fit many times over.
inline constexpr std::size_t kMaxMessageBytes = 1024 * 1024;
inline constexpr std::size_t kMaxAddresses = 1000;

// Gives the addresses to the running program and says what it did.
using HandOverAddresses = std::function<hand_over::Answer(const std::vector<std::string>&)>;

// The answer to one message's JSON: {"ok": true, "added": N, "skipped": M}
// or {"ok": false, "error": "..."}. Only {"addresses": [strings]} is taken,
// at most kMaxAddresses, every one http or https; anything else is refused
// before the program is asked.
std::string AnswerMessage(std::string_view json, const HandOverAddresses& handOver);

// Answers every message from `in` until the browser closes it; returns the
// exit code: 0 when it closed between messages, 1 when a length was past
// the limit or a message was cut short (both answered first, then the
// host ends, since what follows can no longer be framed).
int Serve(std::istream& in, std::ostream& out, const HandOverAddresses& handOver);

}  // namespace tunelark::browser_host
