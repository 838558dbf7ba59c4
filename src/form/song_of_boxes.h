// The song the main window's boxes show, as the download list takes it from
// either window, and the file name its save dialog proposes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "download_list/download_list.h"

namespace tunelark::form {

// What the boxes hold as the user left them.
struct BoxTexts {
  std::string_view playPage;
  int siteRow = -1;
  std::string_view title;  // UTF-8, every character kept
  std::string_view audioAddress;
};

// Nothing when Download holds no http or https address. A play page edited
// away still leaves the song a key of its own: the audio address stands in.
std::optional<ResolvedSong> SongOfBoxes(const BoxTexts& boxes);

}  // namespace tunelark::form

namespace tunelark::save {

// The file name the save dialog starts with: the title made safe (or the
// address's file name when no title is left) with the address's extension.
std::string ProposedFileName(std::string_view utf8Title, std::string_view audioAddress);

}  // namespace tunelark::save
