// Records as an input file for aria2c (`aria2c -i -`): each audio address on
// a line of its own, followed by indented options for that download.
#pragma once

#include <string>
#include <string_view>

namespace tunelark {

struct SongRecord;

// The record's entry: the audio address, then " referer=" with the play page
// (media hosts refuse requests without it) and " out=" with the file name
// --download would give it by `outputTemplate`. Nothing for a record
// without an audio address. Addresses go out as they would on the wire, and
// the file name is a safe one, so no byte of a page can break the entry's
// lines.
std::string FormatAria2Entry(const SongRecord& record, std::string_view outputTemplate);

}  // namespace tunelark
