/*
 * Writes the ReplayGain track gain and peak into a finished file with TagLib. WriteReplayGain
 * formats both numbers as text, and Write picks the file class and tag form from the exact
 * extension, replacing older values of the two keys before saving. Each path answers a Failure:
 * empty on success, or a reason when the file does not parse, cannot be saved, or is of an unknown
 * kind.
 */
#include "finish/replaygain_tags.h"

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
#include <string>

namespace tunelark::finish {
namespace {

constexpr const char* kGainKey = "REPLAYGAIN_TRACK_GAIN";
constexpr const char* kPeakKey = "REPLAYGAIN_TRACK_PEAK";

struct Texts {
  TagLib::String gain;
  TagLib::String peak;
};

void SetTxxx(TagLib::ID3v2::Tag& tag, const char* key, const TagLib::String& value) {
  while (auto* old = TagLib::ID3v2::UserTextIdentificationFrame::find(&tag, key)) tag.removeFrame(old);
  tag.addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(key, TagLib::StringList(value)));
}

void SetXiph(TagLib::Ogg::XiphComment& tag, const Texts& texts) {
  // The true replaces any existing fields of the key instead of adding another.
  tag.addField(kGainKey, texts.gain, true);
  tag.addField(kPeakKey, texts.peak, true);
}

Failure Unreadable(std::string_view extension) {
  return "the finished file does not read back as " + std::string(extension);
}

template <typename File>
Failure Saved(File& file) {
  return file.save() ? Failure() : Failure("cannot write the ReplayGain tags");
}

Failure Write(const char* path, std::string_view extension, const Texts& texts) {
  if (extension == "mp3") {
    TagLib::MPEG::File file(path);
    if (!file.isValid()) return Unreadable(extension);
    // ID3v2Tag(true) creates the tag when the file has none.
    SetTxxx(*file.ID3v2Tag(true), kGainKey, texts.gain);
    SetTxxx(*file.ID3v2Tag(true), kPeakKey, texts.peak);
    // Saves only the ID3v2 tag, as version 2.3, and strips no other tag already in the file.
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3)
               ? Failure()
               : Failure("cannot write the ReplayGain tags");
  }
  if (extension == "wav") {
    TagLib::RIFF::WAV::File file(path);
    if (!file.isValid()) return Unreadable(extension);
    SetTxxx(*file.ID3v2Tag(), kGainKey, texts.gain);
    SetTxxx(*file.ID3v2Tag(), kPeakKey, texts.peak);
    // AllTags saves the WAV file's ID3v2 tag together with its RIFF INFO tag.
    return file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v3)
               ? Failure()
               : Failure("cannot write the ReplayGain tags");
  }
  if (extension == "m4a" || extension == "mp4") {
    TagLib::MP4::File file(path);
    if (!file.isValid()) return Unreadable(extension);
    // The freeform item is named "----:com.apple.iTunes:" followed by the key; setItem replaces
    // any item of that name.
    file.tag()->setItem(std::string("----:com.apple.iTunes:") + kGainKey, TagLib::StringList(texts.gain));
    file.tag()->setItem(std::string("----:com.apple.iTunes:") + kPeakKey, TagLib::StringList(texts.peak));
    return Saved(file);
  }
  if (extension == "flac") {
    TagLib::FLAC::File file(path);
    if (!file.isValid()) return Unreadable(extension);
    // xiphComment(true) makes a Vorbis comment block when the FLAC has none.
    SetXiph(*file.xiphComment(true), texts);
    return Saved(file);
  }
  if (extension == "opus") {
    TagLib::Ogg::Opus::File file(path);
    if (!file.isValid()) return Unreadable(extension);
    SetXiph(*file.tag(), texts);
    return Saved(file);
  }
  if (extension == "ogg") {
    TagLib::Ogg::Vorbis::File file(path);
    if (!file.isValid()) return Unreadable(extension);
    SetXiph(*file.tag(), texts);
    return Saved(file);
  }
  if (extension == "wma" || extension == "asf") {
    TagLib::ASF::File file(path);
    if (!file.isValid()) return Unreadable(extension);
    // setAttribute replaces any attribute already under that name.
    file.tag()->setAttribute(kGainKey, TagLib::ASF::Attribute(texts.gain));
    file.tag()->setAttribute(kPeakKey, TagLib::ASF::Attribute(texts.peak));
    return Saved(file);
  }
  // Every other extension fails here, uppercase ones such as "MP3" included, since the comparisons
  // above are exact.
  return "ReplayGain tags cannot be written into ." + std::string(extension) + " files";
}

}  // namespace

Failure WriteReplayGain(const char* path, std::string_view extension, double gainDb, double peak) {
  char gain[32];
  char peakText[32];
  // The gain gets two decimals and a unit, so -4.0 becomes "-4.00 dB", and the peak gets six
  // decimals. snprintf cuts any longer text at the buffer.
  std::snprintf(gain, sizeof gain, "%.2f dB", gainDb);
  std::snprintf(peakText, sizeof peakText, "%.6f", peak);
  return Write(path, extension, Texts{gain, peakText});
}

}  // namespace tunelark::finish
