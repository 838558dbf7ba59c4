// The hand-over's frames and bodies, read as untrusted bytes: whatever
// another program writes into the channel ends in a request or a reason.
#include "hand_over/hand_over_message.h"

#include <charconv>

#include "text/ascii.h"

namespace tunelark::hand_over {
namespace {

// The exact first line every request body must begin with. ParseRequest compares it byte for byte,
// so both ends must use the same text or every request is refused as not a hand-over message.
constexpr std::string_view kRequestLine = "tunelark hand-over 1\n";
constexpr std::string_view kOk = "ok ";
constexpr std::string_view kError = "error ";

// A decimal count that must fill the whole text. An empty string, a sign, a blank or a value too
// large for size_t all give nothing.
std::optional<std::size_t> Count(std::string_view text) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string Frame(std::string_view body) {
  const auto length = static_cast<std::uint32_t>(body.size());
  std::string frame;
  frame.reserve(kFrameHeaderBytes + body.size());
  // The length is written lowest byte first. A 300-byte body gets the header bytes 0x2C 0x01 0x00
  // 0x00.
  for (int shift = 0; shift < 32; shift += 8) frame.push_back(static_cast<char>((length >> shift) & 0xff));
  frame.append(body);
  return frame;
}

std::uint32_t FrameLength(const unsigned char (&header)[kFrameHeaderBytes]) {
  // This is the inverse of Frame: 0x2C | 0x01 << 8 = 300.
  return static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
         static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
}

bool IsWebAddress(std::string_view address) {
  std::size_t scheme = 0;
  if (StartsWithLowerAscii(address, "http://")) {
    scheme = 7;
  } else if (StartsWithLowerAscii(address, "https://")) {
    scheme = 8;
  } else {
    return false;
  }
  if (address.size() == scheme) return false;
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Every byte is checked, the scheme included. A space, tab, newline or DEL refuses the
    // address, so an accepted one can never break a request into extra lines.
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  return true;
}

std::string RequestBody(const std::vector<std::string>& addresses) {
  std::string body(kRequestLine);
  for (const std::string& address : addresses) {
    // Rejected addresses are dropped here without being counted, so the running program never sees
    // or reports them.
    if (!IsWebAddress(address)) continue;
    body += address;
    body += '\n';
  }
  return body;
}

std::optional<Request> ParseRequest(std::string_view body, std::string& why) {
  // This repeats ReadFrame's limit so that bodies arriving by any other path are bounded too.
  if (body.size() > kMaxBodyBytes) {
    why = "message too large";
    return std::nullopt;
  }
  if (body.substr(0, kRequestLine.size()) != kRequestLine) {
    why = "not a hand-over message";
    return std::nullopt;
  }
  Request request;
  std::string_view rest = body.substr(kRequestLine.size());
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without a trailing newline is still read, and then rest becomes empty.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // CRLF endings are accepted. Blank lines are skipped rather than counted as refused.
    if (line.empty()) continue;
    if (IsWebAddress(line)) {
      request.addresses.emplace_back(line);
    } else {
      ++request.refused;
    }
  }
  return request;
}

std::string AnswerBody(const Answer& answer) {
  if (!answer.ok) return std::string(kError) + answer.error;
  return std::string(kOk) + std::to_string(answer.added) + " " + std::to_string(answer.skipped);
}

Answer ParseAnswer(std::string_view body) {
  Answer answer;
  if (body.substr(0, kError.size()) == kError) {
    // The error text is everything after "error ", copied as it stands.
    answer.error = body.substr(kError.size());
    return answer;
  }
  if (body.substr(0, kOk.size()) == kOk) {
    const std::string_view counts = body.substr(kOk.size());
    const std::size_t blank = counts.find(' ');
    if (blank != std::string_view::npos) {
      const auto added = Count(counts.substr(0, blank));
      const auto skipped = Count(counts.substr(blank + 1));
      // "ok 3 1" gives added 3 and skipped 1. "ok 3" or "ok 3 1 " falls through as not understood.
      if (added && skipped) return {true, *added, *skipped, {}};
    }
  }
  answer.error = "the running program's answer was not understood";
  return answer;
}

}  // namespace tunelark::hand_over
