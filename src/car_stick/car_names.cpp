/*
 * Turns a song's position in an export into its place on the stick. PlaceOfSong numbers the song,
 * picks a numbered folder when the songs are more than one folder holds, and builds the file name
 * in the chosen CarNames style, with FatSafeTitle cleaning the title. ParseCarNames reads the
 * style from the words the settings use.
 */
#include "car_stick/car_names.h"

#include <algorithm>

#include "text/utf8.h"

namespace tunelark {
namespace {

std::string Padded(std::size_t number, std::size_t width) {
  std::string text = std::to_string(number);
  // Pads with zeros only up to the width and never cuts: 7 at width 3 gives "007", while 1234 at
  // width 3 stays "1234".
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

std::size_t Digits(std::size_t number) { return std::to_string(number).size(); }

}  // namespace

std::optional<CarNames> ParseCarNames(std::string_view text) {
  if (text == "number") return CarNames::Number;
  if (text == "title") return CarNames::Title;
  if (text == "number-only") return CarNames::NumberOnly;
  return std::nullopt;
}

std::string FatSafeTitle(std::string_view utf8Title) {
  std::string safe;
  std::size_t characters = 0;
  std::size_t at = 0;
  // Counts characters, not bytes, so a Chinese title is cut at 40 characters whatever their byte
  // length.
  while (at < utf8Title.size() && characters < kCarTitleCharacters) {
    std::size_t length = Utf8SequenceLength(utf8Title.substr(at));
    // A length of 0 marks a byte that starts no valid sequence; it is replaced and the scan moves
    // on by one byte.
    if (length == 0) {
      // Not UTF-8: the byte stands for one refused character.
      safe += '_';
      ++at;
      ++characters;
      continue;
    }
    const std::string_view character = utf8Title.substr(at, length);
    // Only a one-byte character can be one of the refused ASCII signs; longer sequences are never
    // checked against that list.
    const bool refused = length == 1 && std::string_view("\"*/:<>?\\|").find(character[0]) != std::string_view::npos;
    safe += refused || IsControlCharacter(character) ? std::string_view("_") : character;
    at += length;
    ++characters;
  }
  // Trimming comes after replacement, so a title of only spaces and dots, or an empty one, gives
  // "_".
  const std::size_t first = safe.find_first_not_of(" .");
  if (first == std::string::npos) return "_";
  const std::size_t last = safe.find_last_not_of(" .");
  return safe.substr(first, last - first + 1);
}

CarPlace PlaceOfSong(std::size_t index, std::size_t count, std::size_t folderSize, CarNames names,
                     std::string_view utf8Title) {
  // A folder size of 0 would divide by zero below; it is taken as 1.
  folderSize = std::max<std::size_t>(folderSize, 1);
  CarPlace place;
  place.track = static_cast<int>(index + 1);
  if (count > folderSize) {
    // Example: 300 songs with folderSize 255 make (300+254)/255 = 2 folders, so index 260 goes to
    // folder 260/255+1 = 2, written "02" at width at least 2.
    const std::size_t folders = (count + folderSize - 1) / folderSize;
    place.folder = Padded(index / folderSize + 1, std::max<std::size_t>(2, Digits(folders)));
  }
  // Width is at least 3 and grows with the count: 1200 songs make song 5 "0005", so names still
  // sort by number.
  const std::string number = Padded(index + 1, std::max<std::size_t>(3, Digits(count)));
  switch (names) {
    case CarNames::Number: place.name = number + " " + FatSafeTitle(utf8Title) + ".mp3"; break;
    case CarNames::Title: place.name = FatSafeTitle(utf8Title) + ".mp3"; break;
    case CarNames::NumberOnly: place.name = number + ".mp3"; break;
  }
  return place;
}

}  // namespace tunelark
