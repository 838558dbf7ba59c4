// What tunelark-cli and its title-tag module agree on: one C function, found
// by name once the module is loaded, and what it answers.
#pragma once

inline constexpr char kTitleTagModuleName[] = "tunelark-title-tags.so";
inline constexpr char kTitleTagFunction[] = "TunelarkWriteTitleTag";

enum TitleTagAnswer : int {
  kTitleTagWritten = 0,     // or the kind has no title tag: the file is left as it is
  kTitleTagUnreadable = 1,  // not a file of the kind the extension names
  kTitleTagUnwritable = 2,
};

// int TunelarkWriteTitleTag(const char* path, const char* extension, const char* utf8Title)
using TitleTagWriter = int (*)(const char* path, const char* extension, const char* utf8Title);
