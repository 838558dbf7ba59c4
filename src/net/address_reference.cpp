#include "net/address_reference.h"

#include <algorithm>
#include <cstddef>

#include "net/dot_segments.h"

namespace tunelark {
namespace {

bool IsSchemeStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSchemeByte(char c) {
  return IsSchemeStart(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The five parts of RFC 3986's appendix B, each either absent or present
// (possibly empty); the path is always there, possibly empty.
struct ReferenceParts {
  std::optional<std::string_view> scheme;
  std::optional<std::string_view> authority;
  std::string_view path;
  std::optional<std::string_view> query;
  std::optional<std::string_view> fragment;
};

ReferenceParts Parse(std::string_view text) {
  ReferenceParts parts;
  if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
    parts.fragment = text.substr(hash + 1);
    text = text.substr(0, hash);
  }
  if (const std::size_t question = text.find('?'); question != std::string_view::npos) {
    parts.query = text.substr(question + 1);
    text = text.substr(0, question);
  }
  // A colon after a valid scheme name, before any "/", ends the scheme; in
  // "a/b:c" or "1x:y" it is part of a path.
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos && colon > 0 && IsSchemeStart(text.front()) &&
      std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), IsSchemeByte)) {
    parts.scheme = text.substr(0, colon);
    text.remove_prefix(colon + 1);
  }
  if (text.starts_with("//")) {
    text.remove_prefix(2);
    const std::size_t slash = text.find('/');
    parts.authority = text.substr(0, slash);
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
  }
  parts.path = text;
  return parts;
}

// Section 5.2.3: the reference's path after the base's last "/".
std::string Merge(const ReferenceParts& base, std::string_view path) {
  if (base.authority && base.path.empty()) return "/" + std::string(path);
  const std::size_t slash = base.path.rfind('/');
  if (slash == std::string_view::npos) return std::string(path);
  return std::string(base.path.substr(0, slash + 1)) + std::string(path);
}

// Section 5.3.
std::string Recompose(std::string_view scheme, const std::optional<std::string_view>& authority,
                      std::string_view path, const std::optional<std::string_view>& query,
                      const std::optional<std::string_view>& fragment) {
  std::string address(scheme);
  address += ':';
  if (authority) {
    address += "//";
    address += *authority;
  }
  address += path;
  if (query) {
    address += '?';
    address += *query;
  }
  if (fragment) {
    address += '#';
    address += *fragment;
  }
  return address;
}

}  // namespace

std::optional<std::string> ResolveAddressReference(std::string_view base, std::string_view reference) {
  const ReferenceParts b = Parse(base);
  if (!b.scheme) return std::nullopt;
  const ReferenceParts r = Parse(reference);

  // Section 5.2.2, strict: a reference's scheme stands even when it is the
  // base's own.
  if (r.scheme) return Recompose(*r.scheme, r.authority, RemoveDotSegments(r.path), r.query, r.fragment);
  if (r.authority) return Recompose(*b.scheme, r.authority, RemoveDotSegments(r.path), r.query, r.fragment);
  if (r.path.empty()) return Recompose(*b.scheme, b.authority, b.path, r.query ? r.query : b.query, r.fragment);
  const std::string path = r.path.starts_with('/') ? RemoveDotSegments(r.path) : RemoveDotSegments(Merge(b, r.path));
  return Recompose(*b.scheme, b.authority, path, r.query, r.fragment);
}

}  // namespace tunelark
