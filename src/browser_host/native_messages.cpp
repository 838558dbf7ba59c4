// Native messaging read as a stranger's bytes: the length is checked before
// a byte of the body is taken, JSON is parsed without exceptions, and every
// refusal is an answer the extension can show.
#include "browser_host/native_messages.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

namespace tunelark::browser_host {
namespace {

using nlohmann::json;

// The replace handler turns invalid UTF-8 in `error` (an echoed address, or the program's own
// reason) into replacement characters instead of throwing; -1 gives compact output, and non-ASCII
// text is kept as UTF-8.
std::string Refusal(std::string_view error) {
  return json{{"ok", false}, {"error", error}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Write(std::ostream& out, std::string_view body) {
  // The machine's own byte order, as the browsers read it.
  const auto length = static_cast<std::uint32_t>(body.size());
  char header[sizeof length];
  // The length's bytes are copied as they sit in memory, which is the native order the header
  // needs.
  std::memcpy(header, &length, sizeof length);
  out.write(header, sizeof header);
  out.write(body.data(), static_cast<std::streamsize>(body.size()));
  // Flushing after every answer lets the browser read it while this host still waits for the next
  // message.
  out.flush();
}

}  // namespace

std::string AnswerMessage(std::string_view text, const HandOverAddresses& handOver) {
  // With exceptions off, malformed text yields a discarded value instead of throwing.
  const json message = json::parse(text, nullptr, false);
  if (message.is_discarded()) return Refusal("the message is not JSON");
  if (!message.is_object() || !message.contains("addresses") || !message["addresses"].is_array()) {
    return Refusal("the message has no list of addresses");
  }
  const json& list = message["addresses"];
  // An empty list and one over kMaxAddresses are both refused before any entry is looked at.
  if (list.empty()) return Refusal("the message has no addresses");
  if (list.size() > kMaxAddresses) {
    return Refusal("too many addresses: " + std::to_string(list.size()) + ", at most " +
                   std::to_string(kMaxAddresses));
  }
  std::vector<std::string> addresses;
  addresses.reserve(list.size());
  for (const json& item : list) {
    if (!item.is_string()) return Refusal("an address is not text");
    const auto& address = item.get_ref<const std::string&>();
    // Only the first 200 bytes of a bad address are echoed, which keeps the refusal short.
    if (!hand_over::IsWebAddress(address)) return Refusal("not an http or https address: " + address.substr(0, 200));
    addresses.push_back(address);
  }
  // The program is asked only once every entry has passed; a single bad entry refuses the whole
  // message.
  const hand_over::Answer answer = handOver(addresses);
  if (!answer.ok) return Refusal(answer.error);
  return json{{"ok", true}, {"added", answer.added}, {"skipped", answer.skipped}}.dump();
}

int Serve(std::istream& in, std::ostream& out, const HandOverAddresses& handOver) {
  for (;;) {
    std::uint32_t length = 0;
    char header[sizeof length];
    in.read(header, sizeof header);
    // No byte at all means the stream ended cleanly between messages; one to three bytes is a
    // cut-off header and ends the host with 1.
    if (in.gcount() == 0) return 0;  // closed between messages: the browser is done
    if (in.gcount() != sizeof header) {
      Write(out, Refusal("the message's length was cut short"));
      return 1;
    }
    std::memcpy(&length, header, sizeof length);
    // The length is checked before the body is allocated, so a large declared length is refused
    // without allocating it.
    if (length > kMaxMessageBytes) {
      Write(out, Refusal("the message is too large: " + std::to_string(length) + " bytes, at most " +
                         std::to_string(kMaxMessageBytes)));
      return 1;
    }
    std::string body(length, '\0');
    in.read(body.data(), length);
    // A body shorter than its header leaves no way to find where the next message would start, so
    // the host answers and ends.
    if (static_cast<std::size_t>(in.gcount()) != length) {
      Write(out, Refusal("the message is shorter than its length"));
      return 1;
    }
    Write(out, AnswerMessage(body, handOver));
  }
}

}  // namespace tunelark::browser_host
