/*
 * Builds the address text sent on the wire from AddressParts: the scheme, "://", the host, a port
 * only when it differs from the scheme's default, then the target with every byte at or below
 * space and from 0x7F up written as %XX. SameOrigin matches scheme and port exactly and the host
 * regardless of ASCII case.
 */
#include "net/wire_address.h"
#include "text/ascii.h"

#include <algorithm>

namespace tunelark {

namespace {

bool IsUnsendable(unsigned char c) { return c <= 0x20 || c >= 0x7F; }

int SchemeDefaultPort(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return 0;
}

}  // namespace

std::string EscapeUnsendableBytes(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (IsUnsendable(byte)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

std::string WireAddress(const AddressParts& parts) {
  std::string wire;
  wire.append(parts.scheme).append("://").append(parts.host);
  // For https on 8443 this appends ":8443"; other schemes default to 0, so any nonzero port is
  // written.
  if (parts.port != SchemeDefaultPort(parts.scheme)) wire.append(":").append(std::to_string(parts.port));
  wire.append(EscapeUnsendableBytes(parts.target));
  return wire;
}

bool SameOrigin(const AddressParts& a, const AddressParts& b) {
  return a.scheme == b.scheme && a.port == b.port && EqualsIgnoringAsciiCase(a.host, b.host);
}

}  // namespace tunelark
