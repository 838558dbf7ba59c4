// The host's protocol as the browser and strangers may speak it: one table
// of byte streams in, answers and exit codes out, the running program
// replaced by a recording stand-in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

#include "browser_host/native_messages.h"

namespace tunelark::browser_host {
namespace {

using nlohmann::json;

// Builds byte streams of four-byte length headers and JSON bodies, runs Serve on string streams
// with a callback that records each address list handed to it, and splits what Serve wrote into
// length-prefixed JSON answers. The table test compares the exit code, one expected error fragment
// per answer and the number of hand-overs. A second test checks that a refusal from the callback
// reaches the browser's answer unchanged. Length copies the integer's bytes in host order, so
// headers match what Serve reads on the same machine.
std::string Length(std::uint32_t length) {
  std::string header(sizeof length, '\0');
  std::memcpy(header.data(), &length, sizeof length);
  return header;
}

// The header is the body's byte count cast to 32 bits, so a five-byte body gets header 5 followed
// by those five bytes.
std::string Message(std::string_view body) { return Length(static_cast<std::uint32_t>(body.size())) + std::string(body); }

std::string Addresses(std::size_t count, std::string_view address = "http://a.com/") {
  json list = json::array();
  for (std::size_t i = 0; i < count; ++i) list.push_back(std::string(address) + std::to_string(i));
  return json{{"addresses", list}}.dump();
}

// A message of exactly `size` bytes that is good JSON with one address.
std::string PaddedMessage(std::size_t size) {
  std::string body = R"({"addresses":["http://a.com/x"],"pad":""})";
  // Inserting two characters before the end puts the run of 'p' inside the empty pad string, so
  // the JSON stays valid at any size not below the base body's length.
  body.insert(body.size() - 2, size - body.size(), 'p');
  return body;
}

// What one Serve call left behind: its return value, the decoded answers in write order, and each
// list the callback received, in call order.
struct Served {
  int exitCode;
  std::vector<json> answers;
  std::vector<std::vector<std::string>> handed;
};

// The default reply is ok with one skipped address; for an ok reply the callback sets added to the
// list's size less skipped, so a list of two answers added 1, skipped 1.
Served ServeBytes(const std::string& bytes, hand_over::Answer reply = {true, 0, 1, {}}) {
  std::istringstream in(bytes);
  std::ostringstream out;
  Served served;
  served.exitCode = Serve(in, out, [&](const std::vector<std::string>& addresses) {
    served.handed.push_back(addresses);
    hand_over::Answer answer = reply;
    if (answer.ok) answer.added = addresses.size() - answer.skipped;
    return answer;
  });
  const std::string written = out.str();
  std::string_view rest = written;
  // Each answer is a four-byte length then that many JSON bytes; a tail shorter than a header is
  // caught by the expectation that rest ends empty.
  while (rest.size() >= 4) {
    std::uint32_t length = 0;
    std::memcpy(&length, rest.data(), 4);
    served.answers.push_back(json::parse(rest.substr(4, length)));
    rest.remove_prefix(4 + length);
  }
  EXPECT_TRUE(rest.empty());
  return served;
}

TEST(NativeMessages, ServesTheTable) {
  struct Case {
    const char* name;
    std::string bytes;
    int exitCode;
    std::vector<std::string> errors;  // one per answer; "" for an ok one
    std::size_t handedOver;
  } const cases[] = {
      {"closed at once", "", 0, {}, 0},
      {"two good messages", Message(Addresses(2)) + Message(Addresses(3)), 0, {"", ""}, 2},
      {"a message at the size limit", Message(PaddedMessage(kMaxMessageBytes)), 0, {""}, 1},
      {"a length one past the limit", Length(kMaxMessageBytes + 1) + PaddedMessage(kMaxMessageBytes + 1), 1,
       {"too large"}, 0},
      {"the largest length there is", Length(0xffffffff), 1, {"too large"}, 0},
      {"a length with no body", Length(40), 1, {"shorter than its length"}, 0},
      {"half a length", std::string("\x05\x00", 2), 1, {"length was cut short"}, 0},
      {"bad JSON, then a good message", Message("{\"addresses\": [") + Message(Addresses(1)), 0,
       {"not JSON", ""}, 1},
      {"not an object", Message("[\"http://a.com/\"]"), 0, {"no list of addresses"}, 0},
      {"addresses not a list", Message(R"({"addresses":"http://a.com/"})"), 0, {"no list of addresses"}, 0},
      {"no addresses", Message(R"({"addresses":[]})"), 0, {"no addresses"}, 0},
      {"an address not text", Message(R"({"addresses":["http://a.com/",7]})"), 0, {"not text"}, 0},
      {"a file address", Message(R"({"addresses":["http://a.com/","file:///etc/passwd"]})"), 0,
       {"not an http or https address: file:///etc/passwd"}, 0},
      {"a script address", Message(R"x({"addresses":["javascript:alert(1)"]})x"), 0, {"not an http or https"}, 0},
      {"an empty length", Message(""), 0, {"not JSON"}, 0},
      {"the most addresses", Message(Addresses(kMaxAddresses)), 0, {""}, 1},
      {"one address too many", Message(Addresses(kMaxAddresses + 1)), 0, {"too many addresses: 1001"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every table case uses the default reply, so each ok answer must show skipped 1 and added one
    // less than the list handed over.
    const Served served = ServeBytes(c.bytes);
    EXPECT_EQ(served.exitCode, c.exitCode);
    // Asserting the count first keeps the loop's indexing within the recorded answers.
    ASSERT_EQ(served.answers.size(), c.errors.size());
    std::size_t handed = 0;
    for (std::size_t i = 0; i < c.errors.size(); ++i) {
      const json& answer = served.answers[i];
      if (c.errors[i].empty()) {
        // handed counts ok answers so far, pairing the nth ok answer with the nth list the
        // callback recorded.
        ASSERT_LT(handed, served.handed.size());
        EXPECT_EQ(answer, (json{{"ok", true}, {"added", served.handed[handed++].size() - 1}, {"skipped", 1}}));
      } else {
        EXPECT_EQ(answer["ok"], false);
        // Errors match by substring, so a fragment such as "too large" passes whatever detail
        // follows it.
        EXPECT_NE(answer["error"].get<std::string>().find(c.errors[i]), std::string::npos) << answer.dump();
      }
    }
    // Failing messages must never reach the callback, so this count equals the number of ok
    // answers.
    EXPECT_EQ(served.handed.size(), c.handedOver);
  }
}

TEST(NativeMessages, TheProgramsRefusalIsPassedOn) {
  // With ok false the callback leaves added alone, and the reply's error text must come back as
  // the whole answer.
  const Served served = ServeBytes(Message(Addresses(1)), {false, 0, 0, "the running program does not answer"});
  ASSERT_EQ(served.answers.size(), 1u);
  EXPECT_EQ(served.answers[0], (json{{"ok", false}, {"error", "the running program does not answer"}}));
}

}  // namespace
}  // namespace tunelark::browser_host
