/*
 * Picks the file name out of an address and the name out of a file name, returning views into the
 * caller's text.
 */
#include "audio/kind/address_segment.h"

namespace tunelark {

std::string_view LastPathSegment(std::string_view address) {
  address = address.substr(0, address.find_first_of("?#"));
  const std::size_t schemeEnd = address.find("://");
  const std::size_t pathStart = address.find('/', schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3);
  if (pathStart == std::string_view::npos) return {};
  return address.substr(address.rfind('/') + 1);
}

std::string_view WithoutExtension(std::string_view segment) {
  const std::size_t dot = segment.rfind('.');
  // A leading dot is not an extension: ".mp3" stays whole.
  return dot == std::string_view::npos || dot == 0 ? segment : segment.substr(0, dot);
}

}  // namespace tunelark
