/*
 * Writes a title and ReplayGain tags into a finished song by opening it with the TagLib class its
 * extension names, setting the fields, and saving it back. One private Write routine holds the
 * whole switch over kinds, and both public entry points go through it. WriteReplayGain first
 * formats the gain and peak as text with ReplayGainTextsOf, then turns each TagsWritten outcome
 * into a reason in words. Only fields set in SongTags are touched, and each kind's setter replaces
 * an earlier value of the same tag rather than adding another.
 */
#include "audio/module/file_tags.h"

#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <cstdio>

#include "text/utf8_path.h"

namespace tunelark::audio {
namespace {

constexpr const char* kGainKey = "REPLAYGAIN_TRACK_GAIN";
constexpr const char* kPeakKey = "REPLAYGAIN_TRACK_PEAK";
// MP4 has no standard atom for ReplayGain, so its keys are appended to this freeform prefix, e.g.
// ----:com.apple.iTunes:REPLAYGAIN_TRACK_GAIN.
constexpr const char* kItunesFreeform = "----:com.apple.iTunes:";

TagLib::String Utf8(const std::string& text) { return TagLib::String(text, TagLib::String::UTF8); }

void SetTxxx(TagLib::ID3v2::Tag& tag, const char* key, const std::string& value) {
  while (auto* old = TagLib::ID3v2::UserTextIdentificationFrame::find(&tag, key)) tag.removeFrame(old);
  tag.addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(key, TagLib::StringList(Utf8(value))));
}

void SetId3(TagLib::ID3v2::Tag& tag, const SongTags& tags) {
  if (tags.utf8Title) tag.setTitle(Utf8(*tags.utf8Title));
  if (tags.replayGain) {
    SetTxxx(tag, kGainKey, tags.replayGain->gain);
    SetTxxx(tag, kPeakKey, tags.replayGain->peak);
  }
}

void SetXiph(TagLib::Ogg::XiphComment& tag, const SongTags& tags) {
  if (tags.utf8Title) tag.setTitle(Utf8(*tags.utf8Title));
  if (tags.replayGain) {
    // The third argument replaces any earlier field of that name instead of adding a second one.
    tag.addField(kGainKey, Utf8(tags.replayGain->gain), true);
    tag.addField(kPeakKey, Utf8(tags.replayGain->peak), true);
  }
}

// A failed save counts as Unwritable, not Unreadable, because by then the file has opened as its
// kind.
TagsWritten Saved(bool saved) { return saved ? TagsWritten::Written : TagsWritten::Unwritable; }

// The one switch over the kinds of file. Each kind is opened by its own
// class, whatever the file's name says, by the system's form of the name:
// TagLib reads a narrow name on Windows in the ANSI code page.
TagsWritten Write(const char* utf8Path, std::string_view extension, const SongTags& tags) {
  // The UTF-8 path is converted to the system's form, and c_str gives wide or narrow characters to
  // match, so non-ASCII names open.
  const std::filesystem::path systemPath = Utf8Path(utf8Path);
  const auto* const path = systemPath.c_str();
  if (extension == "mp3") {
    TagLib::MPEG::File file(path);
    if (!file.isValid()) return TagsWritten::Unreadable;
    // The true argument creates an ID3v2 tag when the MP3 has none.
    SetId3(*file.ID3v2Tag(true), tags);
    // ID3v2.3: Windows Explorer and many car stereos misread 2.4. TagLib
    // writes a text that Latin-1 cannot hold as UTF-16 there.
    return Saved(file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3));
  }
  if (extension == "wav") {
    TagLib::RIFF::WAV::File file(path);
    if (!file.isValid()) return TagsWritten::Unreadable;
    // AllTags saves the RIFF INFO chunk alongside the ID3v2 tag, which is written as version 2.3
    // as for MP3.
    SetId3(*file.ID3v2Tag(), tags);
    return Saved(file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v3));
  }
  if (extension == "m4a" || extension == "mp4") {
    TagLib::MP4::File file(path);
    if (!file.isValid()) return TagsWritten::Unreadable;
    if (tags.utf8Title) file.tag()->setTitle(Utf8(*tags.utf8Title));
    if (tags.replayGain) {
      // setItem replaces any earlier item under the same key.
      file.tag()->setItem(std::string(kItunesFreeform) + kGainKey, TagLib::StringList(Utf8(tags.replayGain->gain)));
      file.tag()->setItem(std::string(kItunesFreeform) + kPeakKey, TagLib::StringList(Utf8(tags.replayGain->peak)));
    }
    return Saved(file.save());
  }
  if (extension == "flac") {
    TagLib::FLAC::File file(path);
    if (!file.isValid()) return TagsWritten::Unreadable;
    // The title goes into every tag the file has (an old ID3v2 one too),
    // so that no player shows a stale one.
    if (tags.utf8Title) file.tag()->setTitle(Utf8(*tags.utf8Title));
    // Only the ReplayGain fields go in here, with the Vorbis comment created when the file has
    // none; the title is left out because it was set just above.
    SetXiph(*file.xiphComment(true), SongTags{std::nullopt, tags.replayGain});
    return Saved(file.save());
  }
  if (extension == "opus") {
    TagLib::Ogg::Opus::File file(path);
    if (!file.isValid()) return TagsWritten::Unreadable;
    SetXiph(*file.tag(), tags);
    return Saved(file.save());
  }
  if (extension == "ogg") {
    TagLib::Ogg::Vorbis::File file(path);
    if (!file.isValid()) return TagsWritten::Unreadable;
    SetXiph(*file.tag(), tags);
    return Saved(file.save());
  }
  // Both names open as ASF.
  if (extension == "wma" || extension == "asf") {
    TagLib::ASF::File file(path);
    if (!file.isValid()) return TagsWritten::Unreadable;
    if (tags.utf8Title) file.tag()->setTitle(Utf8(*tags.utf8Title));
    if (tags.replayGain) {
      file.tag()->setAttribute(kGainKey, TagLib::ASF::Attribute(Utf8(tags.replayGain->gain)));
      file.tag()->setAttribute(kPeakKey, TagLib::ASF::Attribute(Utf8(tags.replayGain->peak)));
    }
    return Saved(file.save());
  }
  // Any other extension, an empty one included, leaves the file as it is.
  return TagsWritten::NoTags;
}

}  // namespace

TagsWritten WriteSongTags(const char* path, std::string_view extension, const SongTags& tags) {
  return Write(path, extension, tags);
}

// Two decimals for the gain and six for the peak, e.g. -3.214 and 0.9123456 give "-3.21 dB" and
// "0.912346".
ReplayGainTexts ReplayGainTextsOf(double gainDb, double peak) {
  char gain[32];
  char peakText[32];
  std::snprintf(gain, sizeof gain, "%.2f dB", gainDb);
  std::snprintf(peakText, sizeof peakText, "%.6f", peak);
  return {gain, peakText};
}

Failure WriteReplayGain(const char* path, std::string_view extension, double gainDb, double peak) {
  // Only the ReplayGain fields are set; the title stays as the file has it.
  switch (Write(path, extension, SongTags{std::nullopt, ReplayGainTextsOf(gainDb, peak)})) {
    case TagsWritten::Written: return std::nullopt;
    case TagsWritten::Unreadable: return "the finished file does not read back as " + std::string(extension);
    case TagsWritten::Unwritable: return "cannot write the ReplayGain tags";
    // NoTags leaves the switch for the reason below, which names the extension.
    case TagsWritten::NoTags: break;
  }
  return "ReplayGain tags cannot be written into ." + std::string(extension) + " files";
}

}  // namespace tunelark::audio
