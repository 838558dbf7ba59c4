// Sites whose player script holds the whole audio address as a template,
// with the placeholder '+file+' where the play page's file value belongs:
// 92cc and dj97. They share this last step, not the steps before it.
#pragma once

#include <string_view>

#include "resolver/resolver_view.h"

namespace tunelark {

struct TemplateScript {
  std::string_view address{};
  std::string_view templateStart{};
  std::string_view templateEnd{};
};

// Downloads the script afresh (it is never kept), cuts the template and
// writes it into Download with every placeholder replaced by `file`.
void WriteFromTemplate(ResolverView& view, const TemplateScript& script, std::string_view file);

}  // namespace tunelark
