// Title tags through TagLib, each kind opened by its own class: the file
// being written still has its unfinished name, which TagLib's guess by
// extension would not know.
#include <taglib/asffile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>

#include "cli/title_tag.h"
#include "net/part_file.h"

namespace tunelark {
namespace {

// The message names the kind the file was opened as, so a file whose bytes don't match its
// extension reads differently from one that could not be saved.
std::optional<std::string> Unreadable(const std::filesystem::path& path, std::string_view kind) {
  return "cannot read " + PathUtf8(path) + " as " + std::string(kind) + " to write its title";
}

std::optional<std::string> Unwritable(const std::filesystem::path& path) {
  return "cannot write the title into " + PathUtf8(path);
}

// Opens the file with the given TagLib class, sets the title on its tag and saves it; one template
// serves the MP4 and ASF kinds, which need no choice between tags.
template <typename File>
std::optional<std::string> SaveTitle(const std::filesystem::path& path, std::string_view kind, const TagLib::String& title) {
  File file(path.c_str());
  if (!file.isValid()) return Unreadable(path, kind);
  file.tag()->setTitle(title);
  return file.save() ? std::nullopt : Unwritable(path);
}

}  // namespace

bool TitleTagsAvailable() { return true; }

std::optional<std::string> WriteTitleTag(const std::filesystem::path& file, std::string_view extension,
                                         std::string_view utf8Title) {
  // The title goes to TagLib as UTF-8, so characters beyond ASCII reach the tag intact.
  const TagLib::String title(std::string(utf8Title), TagLib::String::UTF8);
  if (extension == "mp3") {
    TagLib::MPEG::File mpeg(file.c_str());
    if (!mpeg.isValid()) return Unreadable(file, "MP3");
    // ID3v2Tag(true) creates an ID3v2 tag when the file has none; saving only ID3v2 with StripNone
    // leaves any other tags the file carries untouched.
    mpeg.ID3v2Tag(true)->setTitle(title);
    return mpeg.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone) ? std::nullopt : Unwritable(file);
  }
  if (extension == "m4a" || extension == "mp4") return SaveTitle<TagLib::MP4::File>(file, "MP4", title);
  if (extension == "wma" || extension == "asf") return SaveTitle<TagLib::ASF::File>(file, "ASF", title);
  // Other extensions have no title tag here: nothing is written and the answer is the same as for
  // a written tag.
  return std::nullopt;
}

}  // namespace tunelark
