// Title tags through TagLib, in a module of their own that tunelark-cli
// loads only for --embed-metadata: TagLib's relocations would otherwise add
// most of a millisecond to every start. Each kind is opened by its own
// class: the file being written still has its unfinished name, which
// TagLib's guess by extension would not know.
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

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
      // ID3v2.3: Windows Explorer and many car stereos misread 2.4. TagLib
      // writes a title that Latin-1 cannot hold as UTF-16 there.
      return mpeg.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3) ? kTitleTagWritten
                                                                                           : kTitleTagUnwritable;
    }
    if (kind == "m4a" || kind == "mp4") return SaveTitle<TagLib::MP4::File>(path, title);
    if (kind == "wma" || kind == "asf") return SaveTitle<TagLib::ASF::File>(path, title);
    if (kind == "flac") return SaveTitle<TagLib::FLAC::File>(path, title);
    if (kind == "opus") return SaveTitle<TagLib::Ogg::Opus::File>(path, title);
    if (kind == "ogg") return SaveTitle<TagLib::Ogg::Vorbis::File>(path, title);
    if (kind == "wav") {
      TagLib::RIFF::WAV::File wav(path);
      if (!wav.isValid()) return kTitleTagUnreadable;
      wav.ID3v2Tag()->setTitle(title);
      return wav.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v3)
                 ? kTitleTagWritten
                 : kTitleTagUnwritable;
    }
    return kTitleTagWritten;
  } catch (...) {
    // Nothing may unwind into the program that loaded the module.
    return kTitleTagUnwritable;
  }
}
