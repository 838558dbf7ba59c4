#include "cli/aria2_input.h"

#include "cli/resolve_record.h"
#include "net/wire_address.h"

namespace tunelark {

std::string FileNameOfAddress(std::string_view address) {
  address = address.substr(0, address.find_first_of("?#"));
  const std::size_t schemeEnd = address.find("://");
  const std::size_t pathStart = address.find('/', schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3);
  if (pathStart == std::string_view::npos) return {};
  const std::string_view name = address.substr(address.rfind('/') + 1);
  if (name == "." || name == "..") return {};
  return EscapeUnsendableBytes(name);
}

std::string FormatAria2Entry(const ResolveRecord& record) {
  if (!record.ok) return {};
  std::string entry = EscapeUnsendableBytes(record.download) + "\n  referer=" + EscapeUnsendableBytes(record.address) +
                      '\n';
  if (const std::string name = FileNameOfAddress(record.download); !name.empty()) entry += "  out=" + name + '\n';
  return entry;
}

}  // namespace tunelark
