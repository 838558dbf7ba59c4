/*
 * Reads %(name)s templates with one walker used twice: once to check that every field is known,
 * and once to fill the fields in. Walk hands literal text and field names to callbacks and turns
 * %% into %. It stops at the first malformed percent or at the first failure a field callback
 * returns.
 */
#include "song/output_template.h"

#include "download/safe_file_name.h"

namespace tunelark {
namespace {

constexpr std::string_view kFieldOpen = "%(";
constexpr std::string_view kFieldClose = ")s";

// Gives the field's value, or nullptr for an unknown name; the checker passes empty fields only to
// test the names.
const std::string* Field(std::string_view name, const TemplateFields& fields) {
  if (name == "title") return &fields.title;
  if (name == "ext") return &fields.ext;
  if (name == "site") return &fields.site;
  if (name == "id") return &fields.id;
  return nullptr;
}

// Walks the template: literal text to `text`, each field's name to `field`;
// the reason when the template is malformed.
template <typename Text, typename FieldName>
std::optional<std::string> Walk(std::string_view pattern, Text text, FieldName field) {
  while (!pattern.empty()) {
    // When no % is left, npos makes substr hand over the rest as text before the loop breaks.
    const std::size_t percent = pattern.find('%');
    text(pattern.substr(0, percent));
    if (percent == std::string_view::npos) break;
    pattern.remove_prefix(percent);
    if (pattern.starts_with("%%")) {
      text("%");
      pattern.remove_prefix(2);
      continue;
    }
    // The close is found after the percent: in "%(title)s.%(ext)s" it is at 7, so the name is
    // substr(2, 5), "title", and 9 characters are removed.
    const std::size_t close = pattern.find(kFieldClose);
    if (!pattern.starts_with(kFieldOpen) || close == std::string_view::npos) {
      return "the output template has a '%' that starts no field; write %(title)s, %(ext)s, %(site)s, %(id)s or %%";
    }
    const std::string_view name = pattern.substr(kFieldOpen.size(), close - kFieldOpen.size());
    if (auto failure = field(name)) return failure;
    pattern.remove_prefix(close + kFieldClose.size());
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> OutputTemplateError(std::string_view pattern) {
  const TemplateFields none;
  return Walk(
      pattern, [](std::string_view) {},
      [&](std::string_view name) -> std::optional<std::string> {
        if (Field(name, none) != nullptr) return std::nullopt;
        return "unknown field '" + std::string(name) + "' in the output template; the fields are title, ext, site and id";
      });
}

std::string ExpandOutputTemplate(std::string_view pattern, const TemplateFields& fields) {
  std::string name;
  // The walk's reason is ignored, so a template must have passed OutputTemplateError first; an
  // unknown field simply adds nothing before the whole name goes through SafeFileName.
  Walk(
      pattern, [&](std::string_view text) { name += text; },
      [&](std::string_view field) -> std::optional<std::string> {
        if (const std::string* value = Field(field, fields)) name += *value;
        return std::nullopt;
      });
  return SafeFileName(name);
}

}  // namespace tunelark
