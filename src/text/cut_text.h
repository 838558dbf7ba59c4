// Measuring, cutting and joining texts by bytes (see text_toolkit.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tunelark {

std::int32_t TextLength(std::string_view text);

// At most `length` bytes from `start`, by bytes (it may cut a two-byte
// character in half); empty when nothing lies there.
std::string MidText(std::string_view text, std::int32_t start, std::int32_t length);

// The bytes between the first `startMarker` and the first `endMarker` after
// it; empty when either is missing or `endMarker` is empty. Both markers are
// found by the double-byte walk.
std::string ExtractBetween(std::string_view source, std::string_view startMarker,
                           std::string_view endMarker);

std::string ConcatText(std::string_view first, std::string_view second);

bool IsEmptyText(std::string_view text);

// The bytes before the first zero byte of a downloaded buffer. Takes the
// buffer by value so that a body without a zero byte is handed on without a
// second copy.
std::string BytesToText(std::string bytes);

}  // namespace tunelark
