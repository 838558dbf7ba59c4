#include "resolver/generic/page_markup.h"

#include "resolver/generic/json_ld.h"
#include "resolver/generic/script_values.h"
#include "text/ascii.h"

namespace tunelark {

void PageMarkup::AddScript(std::string_view type, std::string_view text) {
  while (!type.empty() && IsAsciiSpace(type.back())) type.remove_suffix(1);
  while (!type.empty() && IsAsciiSpace(type.front())) type.remove_prefix(1);
  if (EqualsIgnoringAsciiCase(type, "application/ld+json")) {
    ++jsonLdScripts;
    JsonLdAudio audio = AudioInJsonLd(text);
    if (!audio.valid) ++invalidJsonLdScripts;
    for (std::string& url : audio.contentUrls) jsonLdUrls.push_back(std::move(url));
  }
  for (const std::string_view value : NamedScriptValues(text)) scriptValues.Add(value);
}

}  // namespace tunelark
