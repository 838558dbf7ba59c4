/*
 * Rewrites a stick's directory entries in natural name order using only renames. Each folder's
 * files are moved into the aside folder and back, and folders that hold only files are emptied
 * into numbered parts, removed and made again in order. A .folder record, written before anything
 * moves, names where the entries belong, so SortCarStick first puts back whatever a stopped sort
 * left aside, then sorts from the root down. The first failure stops the whole sort.
 */
#include "car_stick/car_sort.h"

#include <system_error>
#include <vector>

#include "car_stick/car_sources.h"
#include "car_stick/natural_order.h"
#include "platform/durable_file.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

Failure Move(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  // The message names both paths, since a stopped move leaves the entry in either place.
  if (error) return "cannot move " + PathUtf8(from) + " to " + PathUtf8(to) + ": " + error.message();
  return std::nullopt;
}

// The entries of `folder` a sort moves out: its files in natural order,
// hidden ones left where they are.
std::vector<std::string> EntriesInOrder(const std::filesystem::path& folder) { return NaturalNames(folder, false); }

// Moves what a stopped sort left aside back into its folder.
Failure Recover(const std::filesystem::path& stick, const std::filesystem::path& aside) {
  // Without a readable record at the top of the aside folder, nothing was left there, and nothing
  // is moved.
  const auto origin = ReadWholeFile(aside / kCarSortOrigin);
  if (!origin) return std::nullopt;
  const std::filesystem::path folder = stick / Utf8Path(*origin);
  // EntriesInOrder skips hidden names, so the record itself stays behind, and the numbered part
  // folders are skipped as folders.
  for (const std::string& name : EntriesInOrder(aside)) {
    if (auto failure = Move(aside / Utf8Path(name), folder / Utf8Path(name))) return failure;
  }
  std::error_code error;
  // The record goes only once every entry is back; a stop before that leaves it to guide the next
  // sort.
  std::filesystem::remove(aside / kCarSortOrigin, error);
  return std::nullopt;
}

// The files of `from`, hidden ones too, moved into `to`; `keep` stays.
Failure MoveFiles(const std::filesystem::path& from, const std::filesystem::path& to, std::string_view keep = {}) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(from, error)) {
    // Subfolders are left alone, and `keep` lets the record stay in the part it was written to.
    if (!entry.is_directory(error) && PathUtf8(entry.path().filename()) != keep) files.push_back(entry.path().filename());
  }
  // The folder is read in full before anything moves, so a read failure moves nothing.
  if (error) return "cannot read the folder " + PathUtf8(from) + ": " + error.message();
  for (const auto& file : files) {
    if (auto failure = Move(from / file, to / file)) return failure;
  }
  return std::nullopt;
}

bool HoldsFolders(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_directory(error)) return true;
  }
  return false;
}

// Puts back a folder that a stopped sort had set aside in `part`.
Failure RecoverFolder(const std::filesystem::path& stick, const std::filesystem::path& part) {
  const auto origin = ReadWholeFile(part / kCarSortOrigin);
  if (!origin) return std::nullopt;
  const std::filesystem::path folder = stick / Utf8Path(*origin);
  // The folder is made again before its files return, and the part is removed only after all of
  // them are back.
  if (auto failure = MakeFolder(folder)) return failure;
  if (auto failure = MoveFiles(part, folder, kCarSortOrigin)) return failure;
  std::error_code error;
  std::filesystem::remove_all(part, error);
  return std::nullopt;
}

// The folders in `folder` made anew in natural order: those that hold only
// files have them set aside and are removed, then all are made again in
// order and their files moved back. A folder is not renamed or moved:
// some stick filesystem drivers (fusefat) lose its files then. One that
// holds folders stays where it is.
Failure SortSubfolders(const std::filesystem::path& stick, const std::filesystem::path& relative,
                       const std::filesystem::path& aside, CarSortResult& result) {
  const std::filesystem::path folder = relative.empty() ? stick : stick / relative;
  const std::vector<std::string> names = NaturalNames(folder, true);
  // Fewer than two folders have no order to restore.
  if (names.size() < 2) return std::nullopt;
  std::vector<std::size_t> remade;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::filesystem::path sub = folder / Utf8Path(names[i]);
    if (HoldsFolders(sub)) continue;
    // Parts are named by position, so they are distinct within one call; the record is written
    // before any file leaves, so a stop after it is put back by RecoverFolder.
    const std::filesystem::path part = aside / std::to_string(i + 1);
    if (auto failure = MakeFolder(part)) return failure;
    if (auto failure = WriteFileAtomically(part / kCarSortOrigin, PathUtf8(relative / Utf8Path(names[i])))) {
      return failure;
    }
    if (auto failure = MoveFiles(sub, part, kCarSortOrigin)) return failure;
    std::error_code error;
    // The folder is empty by now: HoldsFolders found no folders in it and MoveFiles moved every
    // file. A failed remove stops the sort with the files still set aside.
    std::filesystem::remove(sub, error);
    if (error) return "cannot remove the folder " + PathUtf8(sub) + " to make it anew: " + error.message();
    remade.push_back(i);
  }
  // Folders are made again in the order of `names`, so their entries are created in natural order;
  // folders that hold folders keep their old entries and are not counted.
  for (const std::size_t i : remade) {
    if (auto failure = RecoverFolder(stick, aside / std::to_string(i + 1))) return failure;
    ++result.entries;
  }
  return std::nullopt;
}

Failure SortFolder(const std::filesystem::path& stick, const std::filesystem::path& relative,
                   const std::filesystem::path& aside, CarSortResult& result) {
  const std::filesystem::path folder = relative.empty() ? stick : stick / relative;
  const std::vector<std::string> names = EntriesInOrder(folder);
  if (!names.empty()) {
    // The record is written before the first move, so a sort stopped midway is put back by
    // Recover.
    if (auto failure = WriteFileAtomically(aside / kCarSortOrigin, PathUtf8(relative))) return failure;
    // Every entry goes out before any comes back, so the entries are created anew in natural
    // order.
    for (const std::string& name : names) {
      if (auto failure = Move(folder / Utf8Path(name), aside / Utf8Path(name))) return failure;
    }
    for (const std::string& name : names) {
      if (auto failure = Move(aside / Utf8Path(name), folder / Utf8Path(name))) return failure;
      ++result.entries;
    }
    std::error_code error;
    std::filesystem::remove(aside / kCarSortOrigin, error);
  }
  // Subfolders are remade first, and then each is sorted in turn below.
  if (auto failure = SortSubfolders(stick, relative, aside, result)) return failure;
  ++result.folders;
  // The list is read again because SortSubfolders has just made the folders anew; the aside folder
  // is hidden, so it is never sorted itself.
  for (const std::string& name : NaturalNames(folder, true)) {
    if (auto failure = SortFolder(stick, relative / Utf8Path(name), aside, result)) return failure;
  }
  return std::nullopt;
}

}  // namespace

CarSortResult SortCarStick(const std::filesystem::path& stick) {
  CarSortResult result;
  std::error_code error;
  // With the error-code form, a path that cannot be checked counts as not a folder.
  if (!std::filesystem::is_directory(stick, error)) {
    result.failure = "'" + PathUtf8(stick) + "' is not a folder";
    return result;
  }
  const std::filesystem::path aside = stick / kCarSortFolder;
  if (auto failure = MakeFolder(aside)) {
    result.failure = std::move(failure);
    return result;
  }
  if (auto failure = Recover(stick, aside)) {
    result.failure = std::move(failure);
    return result;
  }
  std::vector<std::filesystem::path> parts;
  // The parts are listed first and recovered afterwards, because RecoverFolder removes them and
  // would change the folder while it is being read.
  for (const auto& entry : std::filesystem::directory_iterator(aside, error)) {
    if (entry.is_directory(error)) parts.push_back(entry.path());
  }
  for (const std::filesystem::path& part : parts) {
    if (auto failure = RecoverFolder(stick, part)) {
      result.failure = std::move(failure);
      return result;
    }
  }
  result.failure = SortFolder(stick, {}, aside, result);
  // The aside folder is removed only after a sort that succeeded; otherwise it is left for the
  // next sort to recover from.
  if (!result.failure) std::filesystem::remove_all(aside, error);
  return result;
}

}  // namespace tunelark
