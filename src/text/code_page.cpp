// The program's code page and UTF-8, walked the same way on every platform
// so that a page shows the same wherever it is shown; only the table that
// turns one GBK character into a Unicode one is the platform's.
#include "text/code_page.h"

#include "text/code_page_codec.h"
#include "text/utf8.h"

namespace tunelark {

namespace {

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

std::size_t GbkCharacterLength(std::string_view gbk) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(gbk[i]); };
  return gbk.size() >= 2 && IsLeadByte(byte(0)) && IsTrailByte(byte(1)) ? 2 : 1;
}

// U+E000 to U+F8FF. The platforms' tables disagree on which GBK codes, if
// any, stand for these characters, and no font draws them, so they count
// as characters GBK does not have.
bool IsPrivateUse(std::string_view utf8) {
  if (utf8.size() != 3) return false;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const auto second = static_cast<unsigned char>(utf8[1]);
  return lead == 0xEE || (lead == 0xEF && second <= 0xA3);
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  std::string utf8;
  utf8.reserve(gbk.size() * 3 / 2);
  while (!gbk.empty()) {
    if (static_cast<unsigned char>(gbk.front()) < 0x80) {
      utf8.push_back(gbk.front());
      gbk.remove_prefix(1);
      continue;
    }
    const std::size_t length = GbkCharacterLength(gbk);
    const std::size_t before = utf8.size();
    if (AppendGbkAsUtf8(gbk.substr(0, length), utf8)) {
      if (!IsPrivateUse(std::string_view(utf8).substr(before))) {
        gbk.remove_prefix(length);
        continue;
      }
      utf8.resize(before);
    }
    // A byte GBK cannot decode (or a lead byte cut off at the end): mark it
    // and go on with the next byte, which may well be plain ASCII.
    utf8.append(kReplacementCharacter);
    gbk.remove_prefix(1);
  }
  return utf8;
}

std::string Utf8ToGbk(std::string_view utf8) {
  std::string gbk;
  gbk.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::size_t length = Utf8SequenceLength(utf8);
    if (length == 1) {
      gbk.push_back(utf8.front());
    } else {
      // A character GBK has no bytes for, or a malformed sequence: one "?"
      // for the whole character.
      const std::string_view character = utf8.substr(0, length);
      if (length == 0 || IsPrivateUse(character) || !AppendUtf8AsGbk(character, gbk)) gbk.push_back('?');
    }
    utf8.remove_prefix(length == 0 ? 1 : length);
  }
  return gbk;
}

}  // namespace tunelark
