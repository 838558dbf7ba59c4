// A reference found in a page ("../song.mp3", "//cdn.example.com/a.mp3",
// "?id=2") made absolute against the address it was found under, the way a
// browser follows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

// `reference` resolved against `base` by RFC 3986 section 5.2: the
// reference's own scheme, authority, path or query replace the base's from
// that part on, a relative path is merged with the base's directory, and
// "." and ".." segments are removed. The base's fragment is ignored, the
// reference's kept. Nothing when `base` has no scheme. No byte is encoded
// or decoded.
std::optional<std::string> ResolveAddressReference(std::string_view base, std::string_view reference);

}  // namespace tunelark
