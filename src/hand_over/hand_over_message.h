// What a start of the program hands to the one already running, and the
// running one's answer: both framed as a 4-byte little-endian length and a
// UTF-8 body, so that a reader knows how much to take before it takes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tunelark::hand_over {

// No honest hand-over comes near this: a thousand addresses of a thousand
// bytes each. A longer length is a stranger or a fault, refused unread.
inline constexpr std::size_t kMaxBodyBytes = 1024 * 1024;
inline constexpr std::size_t kFrameHeaderBytes = 4;

// The body's length in front of it.
std::string Frame(std::string_view body);
// The length a frame's header announces.
std::uint32_t FrameLength(const unsigned char (&header)[kFrameHeaderBytes]);

// What the running program is asked: the addresses to put into its list,
// none to bring its main window to the front.
struct Request {
  std::vector<std::string> addresses;  // only http and https ones
  std::size_t refused = 0;             // lines that were no such address
};

// A request's body: a first line that says what it is, then one address a
// line. Addresses that are not http or https are left out here already.
std::string RequestBody(const std::vector<std::string>& addresses);
// Nothing when the body is not a hand-over request; `why` says what was wrong.
std::optional<Request> ParseRequest(std::string_view body, std::string& why);

// Whether `address` is one the list takes: http:// or https://, any case,
// with something after it, and no blank or control byte in it.
bool IsWebAddress(std::string_view address);

// What the running program did with a request.
struct Answer {
  bool ok = false;
  std::size_t added = 0;
  std::size_t skipped = 0;  // repeats, songs listed already, no web address
  std::string error;        // when not ok
};

std::string AnswerBody(const Answer& answer);
Answer ParseAnswer(std::string_view body);

}  // namespace tunelark::hand_over
