// A WMA song locked to a licence (DRM) decodes to noise or not at all: it
// is recognised by the encryption objects in its ASF header.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunelark::finish {

// Whether the bytes, which open a file, are an ASF header that holds a
// content encryption object.
bool IsProtectedAsf(std::string_view firstBytes);

// The reason a file cannot be played for its protection, when it has one.
std::optional<std::string> ProtectionOfFile(const char* path);

}  // namespace tunelark::finish
