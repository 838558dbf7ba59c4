/*
 * Parses a JSON-LD block into a tree of JsonValue with a small recursive reader, then walks that
 * tree to collect contentUrl strings. JsonReader keeps a single position in the text. Value looks
 * at the next byte and hands off to Object, Array, String or a literal, and each of these moves
 * the position forward. Document then requires that nothing but blanks follows the value. Any
 * failure makes AudioInJsonLd report the block as not valid and return no addresses. Otherwise
 * Walk visits every object and item in document order and takes addresses from typed AudioObjects
 * and from the untyped audio of a MusicRecording.
 */
#include "resolver/generic/json_ld.h"

#include <cstdint>
#include <optional>

#include "text/ascii.h"
#include "resolver/generic/code_point.h"

namespace tunelark {
namespace {

// Deeper nesting than any real JSON-LD has; past it the text counts as not
// JSON, so that a hostile page cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// In an object, `keys` and `items` are parallel vectors: keys[i] names items[i]. A repeated key is
// kept twice.
struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  std::string text;               // a string's value
  std::vector<std::string> keys;  // an object's keys, beside `items`
  std::vector<JsonValue> items;   // an array's items, or an object's values

  // Linear search, so with repeated keys the first one wins. A non-object has no keys and always
  // gives nullptr.
  const JsonValue* Member(std::string_view key) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == key) return &items[i];
    }
    return nullptr;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // A value followed by anything but blanks, as in "{} x", is not a document.
  std::optional<JsonValue> Document() {
    JsonValue value;
    if (!Value(value, 0)) return std::nullopt;
    SkipBlanks();
    if (at_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && IsAsciiSpace(text_[at_])) ++at_;
  }

  bool Take(char c) {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // The literal must match byte for byte. A "tru" cut off at the end of the text gets a shorter
  // substring and fails.
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    // The outermost value has depth 0 and each array or object adds one for its items. Any value
    // at depth 65 fails the whole document.
    if (depth > kMaxDepth) return false;
    SkipBlanks();
    if (at_ >= text_.size()) return false;
    switch (text_[at_]) {
      case '{': return Object(value, depth);
      case '[': return Array(value, depth);
      case '"': value.kind = JsonValue::Kind::String; return String(value.text);
      case 't': value.kind = JsonValue::Kind::Boolean; return Word("true");
      case 'f': value.kind = JsonValue::Kind::Boolean; return Word("false");
      case 'n': value.kind = JsonValue::Kind::Null; return Word("null");
      // Any other first byte is read as a number. A byte outside the number set, such as 'x' or a
      // ']' after a trailing comma, gives an empty run and fails.
      default: value.kind = JsonValue::Kind::Number; return Number();
    }
  }

  bool Number() {
    const std::size_t start = at_;
    while (at_ < text_.size() && std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos) ++at_;
    return at_ > start;
  }

  bool Object(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Object;
    // Steps over the '{' that Value saw.
    ++at_;
    if (Take('}')) return true;
    do {
      SkipBlanks();
      std::string key;
      // Keys must be strings. The blanks are skipped first because String expects the position to
      // be on the opening quote.
      if (at_ >= text_.size() || text_[at_] != '"' || !String(key) || !Take(':')) return false;
      value.keys.push_back(std::move(key));
      // The item is added first and then parsed in place, so the pairing with `keys` holds and no
      // subtree is copied.
      value.items.emplace_back();
      if (!Value(value.items.back(), depth + 1)) return false;
    } while (Take(','));
    // After ',' the loop demands another key, so a trailing comma as in {"a":1,} fails.
    return Take('}');
  }

  bool Array(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Array;
    ++at_;
    if (Take(']')) return true;
    do {
      value.items.emplace_back();
      if (!Value(value.items.back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']');
  }

  std::optional<std::uint32_t> Hex4() {
    // Takes exactly four hex digits and advances only on success: "00e9" gives 0xE9.
    if (at_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char c = text_[at_ + i];
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    at_ += 4;
    return code;
  }

  // `at_` is on the opening quote.
  bool String(std::string& out) {
    ++at_;
    for (;;) {
      // Copies each plain run up to the next quote or backslash in one step.
      const std::size_t stop = text_.find_first_of("\"\\", at_);
      if (stop == std::string_view::npos) return false;
      out += text_.substr(at_, stop - at_);
      at_ = stop + 1;
      if (text_[stop] == '"') return true;
      // A backslash as the last byte ends the text inside an escape and fails.
      if (at_ >= text_.size()) return false;
      const char escape = text_[at_++];
      switch (escape) {
        case '"': case '\\': case '/': out += escape; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::optional<std::uint32_t> code = Hex4();
          if (!code) return false;
          if (*code >= 0xD800 && *code <= 0xDBFF && text_.substr(at_, 2) == "\\u") {
            const std::size_t before = at_;
            at_ += 2;
            const std::optional<std::uint32_t> low = Hex4();
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
              code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
            } else {
              // If the second escape is not a low surrogate, the position goes back so that escape
              // is read on its own in the next round. The first code is appended as it stands.
              at_ = before;
            }
          }
          AppendCodePoint(out, *code);
          break;
        }
        // Any other escape letter, such as \x, fails the string.
        default: return false;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// "AudioObject", "schema:AudioObject" and "https://schema.org/AudioObject"
// all name the type.
bool NamesType(std::string_view value, std::string_view type) {
  // The type must end the value and follow a '/', ':' or '#', or stand alone. "schema:AudioObject"
  // matches, while "NotAudioObject" (preceded by 't') does not.
  if (!value.ends_with(type)) return false;
  const std::size_t before = value.size() - type.size();
  return before == 0 || value[before - 1] == '/' || value[before - 1] == ':' || value[before - 1] == '#';
}

bool HasType(const JsonValue& object, std::string_view type) {
  const JsonValue* types = object.Member("@type");
  if (types == nullptr) return false;
  // @type may be a string or an array; only its string items are compared.
  if (types->kind == JsonValue::Kind::String) return NamesType(types->text, type);
  for (const JsonValue& item : types->items) {
    if (item.kind == JsonValue::Kind::String && NamesType(item.text, type)) return true;
  }
  return false;
}

void AddContentUrls(const JsonValue& object, std::vector<std::string>& out) {
  // contentUrl may be a string or an array. Non-string items and any other kind are passed over.
  const JsonValue* url = object.Member("contentUrl");
  if (url == nullptr) return;
  if (url->kind == JsonValue::Kind::String) out.push_back(url->text);
  if (url->kind == JsonValue::Kind::Array) {
    for (const JsonValue& item : url->items) {
      if (item.kind == JsonValue::Kind::String) out.push_back(item.text);
    }
  }
}

void Walk(const JsonValue& value, std::vector<std::string>& out) {
  if (value.kind == JsonValue::Kind::Object) {
    if (HasType(value, "AudioObject")) AddContentUrls(value, out);
    // An untyped audio of a recording is its AudioObject all the same; a
    // typed one is found below, in its own place.
    if (HasType(value, "MusicRecording")) {
      if (const JsonValue* audio = value.Member("audio")) {
        if (audio->kind == JsonValue::Kind::Object && !HasType(*audio, "AudioObject")) AddContentUrls(*audio, out);
        if (audio->kind == JsonValue::Kind::Array) {
          for (const JsonValue& item : audio->items) {
            if (item.kind == JsonValue::Kind::Object && !HasType(item, "AudioObject")) AddContentUrls(item, out);
          }
        }
      }
    }
  }
  // The items of objects and arrays are both visited, so addresses under @graph or any nesting are
  // found in document order. The recursion is bounded by the reader's depth limit.
  for (const JsonValue& item : value.items) Walk(item, out);
}

}  // namespace

// A block that fails to parse gives valid false and no addresses. A valid block may still give no
// addresses.
JsonLdAudio AudioInJsonLd(std::string_view json) {
  JsonLdAudio audio;
  const std::optional<JsonValue> document = JsonReader(json).Document();
  if (!document) return audio;
  audio.valid = true;
  Walk(*document, audio.contentUrls);
  return audio;
}

}  // namespace tunelark
