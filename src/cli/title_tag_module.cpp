// Title tags through TagLib, in a module of their own that tunelark-cli
// loads only for --embed-metadata: TagLib's relocations would otherwise add
// most of a millisecond to every start. Each kind is opened by its own
// class: the file being written still has its unfinished name, which
// TagLib's guess by extension would not know.
#include <taglib/asffile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>

#include <string>
#include <string_view>

#include "cli/title_tag_module.h"

namespace {

template <typename File>
int SaveTitle(const char* path, const TagLib::String& title) {
  File file(path);
  if (!file.isValid()) return kTitleTagUnreadable;
  file.tag()->setTitle(title);
  return file.save() ? kTitleTagWritten : kTitleTagUnwritable;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int TunelarkWriteTitleTag(const char* path, const char* extension,
                                                                          const char* utf8Title) {
  try {
    const std::string_view kind = extension;
    const TagLib::String title(std::string(utf8Title), TagLib::String::UTF8);
    if (kind == "mp3") {
      TagLib::MPEG::File mpeg(path);
      if (!mpeg.isValid()) return kTitleTagUnreadable;
      mpeg.ID3v2Tag(true)->setTitle(title);
      return mpeg.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone) ? kTitleTagWritten : kTitleTagUnwritable;
    }
    if (kind == "m4a" || kind == "mp4") return SaveTitle<TagLib::MP4::File>(path, title);
    if (kind == "wma" || kind == "asf") return SaveTitle<TagLib::ASF::File>(path, title);
    return kTitleTagWritten;
  } catch (...) {
    // Nothing may unwind into the program that loaded the module.
    return kTitleTagUnwritable;
  }
}
