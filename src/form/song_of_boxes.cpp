/*
 * Builds the song the download list takes from the window's box texts, refusing any song without a
 * downloadable address. It also proposes a save file name from the title and the address's
 * extension.
 */
#include "form/song_of_boxes.h"

#include "audio/kind/audio_kind.h"
#include "download/download.h"
#include "download/safe_file_name.h"
#include "text/ascii.h"

namespace tunelark::form {
namespace {

// Pasted addresses often bring a blank or a line break along.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  // Only the ends are trimmed; blanks inside the text are kept.
  return text;
}

}  // namespace

std::optional<ResolvedSong> SongOfBoxes(const BoxTexts& boxes) {
  const std::string_view address = boxes.audioAddress;
  // The audio address is checked and stored as given; only the play page is trimmed.
  if (!IsDownloadableAddress(address)) return std::nullopt;
  ResolvedSong song;
  song.playPage = std::string(Trimmed(boxes.playPage));
  // A play page that is empty after trimming falls back to the audio address, so the song still
  // has a key.
  if (song.playPage.empty()) song.playPage = std::string(address);
  song.siteRow = boxes.siteRow;
  song.title = std::string(boxes.title);
  song.audioAddress = std::string(address);
  return song;
}

}  // namespace tunelark::form

namespace tunelark::save {

std::string ProposedFileName(std::string_view utf8Title, std::string_view audioAddress) {
  // The extension comes from the address before any download, and SafeFileName runs on the whole
  // name, extension included.
  return SafeFileName(SongFileTitle(utf8Title, audioAddress) + "." + std::string(ExtensionBeforeDownload(audioAddress)));
}

}  // namespace tunelark::save
