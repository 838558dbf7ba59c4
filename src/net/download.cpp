/*
 * Downloads a song into a folder: the address is checked, a file name is picked from the address's
 * extension, the response's Content-Type or the body's first bytes, and the body is written to a
 * part file that is committed under the final name at the end. Session runs a loop of HttpDownload
 * transfers and is their receiver: Head judges the status and range, and Body sniffs the first
 * bytes, then keeps them. A transfer that breaks off is resumed from the part file's size after a
 * pause, until too many breaks in a row. The flags failure_, skipped_, complete_ and cancelled_
 * choose the result Run returns.
 */
#include "net/download.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

#include "net/address.h"
#include "net/audio_kind.h"
#include "net/content_range.h"
#include "net/fetch_context.h"
#include "net/fetch_settings.h"
#include "net/http_download.h"
#include "net/part_file.h"
#include "net/redirect_policy.h"

namespace tunelark {
namespace {

// The fragment is cut and the address canonicalized before it is split; a scheme IsFetchedScheme
// rejects gives nothing.
std::optional<AddressParts> DownloadableAddress(std::string_view address) {
  std::optional<AddressParts> parts = SplitAddress(CanonicalizeAddress(CutFragment(address)));
  if (!parts || !IsFetchedScheme(parts->scheme)) return std::nullopt;
  return parts;
}

// OfBytes(500, 2000) gives "500 of 2000 bytes"; with no total it gives "500 bytes".
std::string OfBytes(std::uint64_t bytes, std::optional<std::uint64_t> total) {
  return std::to_string(bytes) + (total ? " of " + std::to_string(*total) : std::string()) + " bytes";
}

// One download across all of its transfers. The file is opened at the
// first byte that is kept, so an answer that fails leaves no file behind,
// and an earlier unfinished file as it was.
class Session final : public DownloadReceiver {
 public:
  explicit Session(const DownloadJob& job) : job_(job) {}

  DownloadResult Run() {
    if (FileFailure failure = MakeFolder(job_.folder)) return Failed(std::move(*failure));
    const std::optional<AddressParts> address = DownloadableAddress(job_.address);
    if (!address) return Failed("not an http or https address");
    // An extension in the address fixes the name before any transfer, and only then is part_ known
    // for a resume to read. Otherwise size_ stays 0 and the name comes from the first answer.
    if (const auto extension = ExtensionOfAddress(job_.address)) {
      if (!NameFor(*extension)) return Ended();
      if (job_.resume) size_ = FileSize(*part_).value_or(0);
    }
    HttpClientRoot* root = TheFetchContext().Root();
    if (root == nullptr) return Failed("the HTTP client cannot be started");

    // brokenInARow counts breaks in a row. It falls back to 1 after a transfer that brought bytes,
    // so with retries 3 a download only fails after four breaks in a row that brought nothing.
    for (int brokenInARow = 0;;) {
      const TransferEnd end = Transfer(*root, *address);
      if (cancelled_) return Cancelled();
      if (failure_ || skipped_) return Ended();
      if (complete_) return Finish();
      // A lasting end is not retried.
      if (end.lasting) return Failed(end.broken.value_or("the transfer cannot be made"));
      const std::string reason = end.broken.value_or(retryReason_.value_or(
          "the server ended the transfer at " + OfBytes(size_, total_)));
      // received_ > 0 means this transfer made progress, so it counts as the first break of a new
      // run.
      brokenInARow = received_ > 0 ? 1 : brokenInARow + 1;
      if (brokenInARow > job_.retries) {
        file_.Close();
        return Failed("the transfer broke off at " + OfBytes(size_, total_) + ": " + reason);
      }
      if (!Pause(DoublingDelay(job_.firstRetryDelay, kLongestRetryDelay, brokenInARow))) return Cancelled();
    }
  }

  bool KeepGoing() override {
    // The cancel is latched, so job_.cancelled is not asked again once it said yes.
    if (!cancelled_ && job_.cancelled && job_.cancelled()) cancelled_ = true;
    return !cancelled_;
  }

  bool Head(const DownloadHead& head) override {
    if (!KeepGoing()) return false;
    headSeen_ = true;
    // A 416 is only taken apart for a resume; to a request from zero it falls to the failing
    // branch.
    if (head.status == 416 && requestedFrom_ > 0) return Unsatisfiable(head);
    if (head.status == 200) {
      // A 200 to a Range request is the whole body, so the file starts over from zero.
      if (requestedFrom_ > 0) StartOver();
      total_ = head.contentLength;
    } else if (head.status == 206) {
      const auto range = head.contentRange ? ReadContentRange(*head.contentRange) : std::nullopt;
      if (!range || range->first != requestedFrom_) {
        StartOver();
        retryReason_ = "the server sent another range than the one asked for";
        return false;
      }
      total_ = range->total ? *range->total : *range->last + 1;
    } else {
      return Fail("the server answered with status " + std::to_string(head.status));
    }
    if (head.contentType && IsWebPageType(*head.contentType)) return Fail(std::string(kWebPageNotAudio));
    // With no name yet, the Content-Type can decide it. A false NameFor has set skipped_ or
    // failure_, which Run reads after this transfer stops.
    if (!final_ && head.contentType) {
      if (const auto extension = ExtensionOfContentType(*head.contentType); extension && !NameFor(*extension)) {
        return false;
      }
    }
    // Only a body that starts the file is sniffed; a resumed body goes straight to the file.
    sniffing_ = size_ == 0;
    Report();
    return true;
  }

  bool Body(std::string_view bytes) override {
    if (!KeepGoing()) return false;
    received_ += bytes.size();
    if (!sniffing_) return Keep(bytes);
    sniff_.append(bytes);
    // Bytes are gathered until kSniffBytes have come, and then decided on at once.
    return sniff_.size() < kSniffBytes || Sniffed();
  }

 private:
  TransferEnd Transfer(HttpClientRoot& root, const AddressParts& address) {
    // Each transfer asks from the bytes already held and clears what the last transfer left.
    requestedFrom_ = size_;
    received_ = 0;
    headSeen_ = false;
    sniffing_ = false;
    sniff_.clear();
    total_.reset();
    retryReason_.reset();
    TransferEnd end = HttpDownload(root, address, {job_.referer, requestedFrom_}, *this);
    if (cancelled_) return end;
    // A body shorter than the bytes looked at is decided on at its end.
    if (sniffing_ && !failure_ && !skipped_ && (!sniff_.empty() || !end.broken)) Sniffed();
    if (!failure_ && !skipped_ && !complete_ && headSeen_ && !retryReason_) {
      // With a known total, the sizes must match. Without one, an unbroken end counts as complete.
      complete_ = total_ ? size_ == *total_ : !end.broken;
    }
    return end;
  }

  // A 416 to a resume: the unfinished file is complete when the server's
  // total is its size; otherwise the next transfer starts over.
  bool Unsatisfiable(const DownloadHead& head) {
    const auto range = head.contentRange ? ReadContentRange(*head.contentRange) : std::nullopt;
    // A resume at 3000 that is answered with a total of 3000 means the file already holds every
    // byte.
    if (range && !range->first && range->total == requestedFrom_) {
      complete_ = true;
    } else {
      StartOver();
      retryReason_ = "the server cannot continue at " + OfBytes(requestedFrom_, std::nullopt);
    }
    return false;
  }

  // False when the download was cancelled meanwhile.
  bool Pause(std::chrono::milliseconds delay) {
    // Short enough that a cancel is felt at once, long enough to cost nothing.
    constexpr std::chrono::milliseconds kSlice{50};
    // The steady clock keeps a change of the wall clock from stretching or cutting the wait.
    const auto until = std::chrono::steady_clock::now() + delay;
    while (KeepGoing()) {
      const auto left = until - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) return true;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kSlice));
    }
    return false;
  }

  void StartOver() {
    // With size_ at 0, the next Keep opens the part file with true as its second argument, as for
    // a download from zero.
    file_.Close();
    size_ = 0;
  }

  // False when a file of that name is kept, which ends the download.
  bool NameFor(std::string_view extension) {
    extension_ = extension;
    fileName_ = job_.fileName(extension);
    if (fileName_.empty()) return Fail("no file name can be made for this song");
    final_ = job_.folder / Utf8Path(fileName_);
    part_ = job_.folder / Utf8Path(fileName_ + std::string(kPartSuffix));
    std::error_code error;
    // A failing check of the existing file counts as no file, so the download goes on.
    if (!job_.overwrite && std::filesystem::exists(*final_, error)) {
      skipped_ = true;
      return false;
    }
    return true;
  }

  // Decides on the first bytes of a body that starts the file.
  bool Sniffed() {
    sniffing_ = false;
    if (StartsLikeWebPage(sniff_)) return Fail(std::string(kWebPageNotAudio));
    // Bytes that tell no kind still get kFallbackExtension.
    if (!final_ && !NameFor(ExtensionOfFirstBytes(sniff_).value_or(kFallbackExtension))) return false;
    // sniff_ is emptied before its bytes are written, so they are kept only once.
    const std::string bytes = std::exchange(sniff_, {});
    return Keep(bytes);
  }

  bool Keep(std::string_view bytes) {
    // The file is opened only at the first kept byte, so an answer that fails leaves no file
    // behind.
    if (!file_.IsOpen()) {
      if (FileFailure failure = file_.Open(*part_, size_ == 0)) return Fail(std::move(*failure));
    }
    if (FileFailure failure = file_.Write(bytes)) return Fail("cannot write " + PathUtf8(*part_) + ": " + *failure);
    size_ += bytes.size();
    Report();
    return true;
  }

  bool Fail(std::string reason) {
    failure_ = std::move(reason);
    return false;
  }

  void Report() const {
    if (job_.progress && final_) job_.progress({fileName_, size_, total_});
  }

  DownloadResult Finish() {
    // An empty body that completes still needs a part file for the commit, so an empty one is made
    // when none exists.
    if (!file_.IsOpen() && !FileSize(*part_)) {
      if (FileFailure failure = file_.Open(*part_, true)) return Failed(std::move(*failure));
    }
    if (FileFailure failure = file_.Close()) return Failed("cannot write " + PathUtf8(*part_) + ": " + *failure);
    // The finishing hook sees the part file and its extension before the commit and can fail the
    // download.
    if (job_.finishing) {
      if (auto failure = job_.finishing(*part_, extension_)) return Failed(std::move(*failure));
    }
    if (FileFailure failure = CommitFile(*part_, *final_)) return Failed(std::move(*failure));
    return {DownloadOutcome::Saved, *final_, {}};
  }

  DownloadResult Ended() {
    file_.Close();
    if (skipped_) return {DownloadOutcome::Skipped, *final_, {}};
    return Failed(failure_.value_or("the download ended without a reason"));
  }

  DownloadResult Cancelled() {
    file_.Close();
    return {DownloadOutcome::Cancelled, final_.value_or(std::filesystem::path()), "cancelled"};
  }

  DownloadResult Failed(std::string reason) const {
    return {DownloadOutcome::Failed, final_.value_or(std::filesystem::path()), std::move(reason)};
  }

  // A reference: the job must outlive the Session, as it does inside Download's single call.
  const DownloadJob& job_;
  std::string extension_;
  std::string fileName_;
  std::optional<std::filesystem::path> final_;
  std::optional<std::filesystem::path> part_;
  PartFile file_;
  std::uint64_t size_ = 0;  // bytes in the unfinished file

  // The transfer under way.
  std::uint64_t requestedFrom_ = 0;
  // Body bytes of this transfer, sniffed ones included.
  std::uint64_t received_ = 0;
  bool headSeen_ = false;
  std::optional<std::uint64_t> total_;
  bool sniffing_ = false;
  std::string sniff_;
  std::optional<std::string> retryReason_;

  // How the download ends.
  std::optional<std::string> failure_;
  bool skipped_ = false;
  bool complete_ = false;
  bool cancelled_ = false;
};

}  // namespace

bool IsDownloadableAddress(std::string_view address) { return DownloadableAddress(address).has_value(); }

// Each call runs a fresh Session, so no state carries from one download to the next.
DownloadResult Download(const DownloadJob& job) { return Session(job).Run(); }

}  // namespace tunelark
