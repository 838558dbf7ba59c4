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
  if (error) return "cannot move " + PathUtf8(from) + " to " + PathUtf8(to) + ": " + error.message();
  return std::nullopt;
}

// The entries of `folder` a sort moves: its files in natural order, hidden
// ones left where they are. Folders stay: moving one rewrites its ".."
// entry, which not every stick's filesystem driver does right.
std::vector<std::string> EntriesInOrder(const std::filesystem::path& folder) { return NaturalNames(folder, false); }

// Moves what a stopped sort left aside back into its folder.
Failure Recover(const std::filesystem::path& stick, const std::filesystem::path& aside) {
  const auto origin = ReadWholeFile(aside / kCarSortOrigin);
  if (!origin) return std::nullopt;
  const std::filesystem::path folder = stick / Utf8Path(*origin);
  for (const std::string& name : EntriesInOrder(aside)) {
    if (auto failure = Move(aside / Utf8Path(name), folder / Utf8Path(name))) return failure;
  }
  std::error_code error;
  std::filesystem::remove(aside / kCarSortOrigin, error);
  return std::nullopt;
}

Failure SortFolder(const std::filesystem::path& stick, const std::filesystem::path& relative,
                   const std::filesystem::path& aside, CarSortResult& result) {
  const std::filesystem::path folder = relative.empty() ? stick : stick / relative;
  const std::vector<std::string> names = EntriesInOrder(folder);
  if (!names.empty()) {
    if (auto failure = WriteFileAtomically(aside / kCarSortOrigin, PathUtf8(relative))) return failure;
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
  ++result.folders;
  for (const std::string& name : NaturalNames(folder, true)) {
    if (auto failure = SortFolder(stick, relative / Utf8Path(name), aside, result)) return failure;
  }
  return std::nullopt;
}

}  // namespace

CarSortResult SortCarStick(const std::filesystem::path& stick) {
  CarSortResult result;
  std::error_code error;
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
  result.failure = SortFolder(stick, {}, aside, result);
  if (!result.failure) std::filesystem::remove_all(aside, error);
  return result;
}

}  // namespace tunelark
