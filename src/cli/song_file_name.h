// The file name a resolved song is saved under, by --download and in the
// aria2 input file alike.
#pragma once

#include <string>
#include <string_view>

namespace tunelark {

struct ResolveRecord;

// The output template filled in from the record: its title as the user
// reads it (or the audio address's file name when it has none), `extension`,
// the site's key and the audio address's file name without extension.
std::string SongFileName(const ResolveRecord& record, std::string_view outputTemplate, std::string_view extension);

}  // namespace tunelark
