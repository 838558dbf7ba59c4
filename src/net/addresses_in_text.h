// Song addresses taken out of whatever text a user pastes or a list file
// holds: share texts such as "【夜色迷离】 http://www.92cc.com/dance/20292.html
// 复制链接到浏览器打开", several addresses on a line, addresses wrapped in
// full-width punctuation or in quotes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tunelark {

// Every http and https address in `text`, in order, duplicates included. An
// address runs from "http://" or "https://" (any case, not glued to a letter
// or digit before it) up to a blank, a control byte, a quote, an angle
// bracket or any byte of 0x80 and above, which is where a full-width or CJK
// character begins in UTF-8 and in GBK alike, or up to a "," or ";" that
// another address follows at once. ASCII punctuation that ends a
// sentence (".,;:!?'") is then dropped from its end, and so is a closing
// ")", "]" or "}" that the address does not open itself. A scheme with no
// host after it is no address.
std::vector<std::string> ScanAddresses(std::string_view text);

struct PastedAddresses {
  std::vector<std::string> addresses;  // first of each, in order
  std::size_t duplicates = 0;          // those left out as repeats
};

// The addresses of ScanAddresses with repeats left out: two addresses are
// the same song when they differ only in the case of scheme and host, a
// default port or a fragment.
PastedAddresses AddressesInText(std::string_view text);

// What makes two addresses the same song: scheme and host in lower case,
// the port when it is not the scheme's default, and the path with its query.
std::string SongAddressKey(std::string_view address);

}  // namespace tunelark
