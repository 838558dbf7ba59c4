// The file name template of -o: "%(title)s.%(ext)s" and its kin. Each field
// is filled in made safe, and the whole is one file name in the target
// folder, whatever the template or the fields hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

inline constexpr std::string_view kDefaultOutputTemplate = "%(title)s.%(ext)s";

struct TemplateFields {
  std::string title;  // UTF-8
  std::string ext;    // without the dot
  std::string site;   // the site's key
  std::string id;     // the audio address's file name without its extension
};

// Why the template cannot be used (a field it does not know, a "%" that
// starts nothing), or nothing. "%%" stands for "%".
std::optional<std::string> OutputTemplateError(std::string_view pattern);

// The template with its fields filled in, as a safe file name; a template
// that is fine by OutputTemplateError.
std::string ExpandOutputTemplate(std::string_view pattern, const TemplateFields& fields);

}  // namespace tunelark
