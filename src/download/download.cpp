#include "download/download.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

#include "audio/kind/audio_kind.h"
#include "download/content_range.h"
#include "net/address.h"
#include "net/fetch_context.h"
#include "net/fetch_settings.h"
#include "net/redirect_policy.h"
#include "net/transfer.h"
#include "platform/durable_file.h"
#include "platform/part_file.h"
#include "text/reasons.h"
#include "text/utf8_path.h"

namespace tunelark {
namespace {

std::optional<AddressParts> DownloadableAddress(std::string_view address) {
  std::optional<AddressParts> parts = SplitAddress(CanonicalizeAddress(CutFragment(address)));
  if (!parts || !IsFetchedScheme(parts->scheme)) return std::nullopt;
  return parts;
}

std::string OfBytes(std::uint64_t bytes, std::optional<std::uint64_t> total) {
  return total ? ReasonText(reasons::kBytesOf, {std::to_string(bytes), std::to_string(*total)})
               : ReasonText(reasons::kBytes, {std::to_string(bytes)});
}

// How a download has ended, once it has: the whole song is in the
// unfinished file, a file of that name is kept, the user cancelled, or it
// failed for a reason.
struct Ending {
  enum Kind { Done, Skipped, Cancelled, Failed } kind;
  std::string reason;
};

// One download across all of its transfers. The file is opened at the
// first byte that is kept, so an answer that fails leaves no file behind,
// and an earlier unfinished file as it was.
class Session final : public ResponseReceiver {
 public:
  explicit Session(const DownloadJob& job) : job_(job) {}

  DownloadResult Run() {
    if (Failure failure = MakeFolder(job_.folder)) return Failed(std::move(*failure));
    const std::optional<AddressParts> address = DownloadableAddress(job_.address);
    if (!address) return Failed(std::string(reasons::kNotWebAddress.english));
    if (const auto extension = ExtensionOfAddress(job_.address)) {
      if (!NameFor(*extension)) return Ended();
      if (job_.resume) size_ = longest_ = FileSize(*part_).value_or(0);
    }
    HttpClientRoot* root = TheFetchContext().Root();
    if (root == nullptr) return Failed(std::string(reasons::kClientNotStarted.english));

    // Only a transfer that leaves the unfinished file longer than it has
    // ever been counts as gaining: a server that sends the same first part
    // again and again gains nothing after the first time.
    for (int fruitlessInARow = 0;;) {
      const TransferEnd end = TransferOnce(*root, *address);
      if (ending_) return Ended();
      if (end.lasting) return Failed(end.failure.value_or(std::string(reasons::kTransferNotMade.english)));
      const std::string reason = end.failure.value_or(retryReason_.value_or(
          ReasonText(reasons::kEndedAt, {OfBytes(size_, total_)})));
      fruitlessInARow = Gained() ? 1 : fruitlessInARow + 1;
      if (fruitlessInARow > job_.retries) {
        file_.Close();
        return Failed(ReasonText(reasons::kBrokeOff, {OfBytes(size_, total_), reason}));
      }
      if (!Pause(DoublingDelay(job_.firstRetryDelay, kLongestRetryDelay, fruitlessInARow))) return Ended();
    }
  }

  bool KeepGoing() override {
    if (!ending_ && job_.cancelled && job_.cancelled()) End(Ending::Cancelled);
    return !ending_;
  }

  bool Head(const ResponseHead& head) override {
    if (!KeepGoing()) return false;
    headSeen_ = true;
    const std::optional<std::uint64_t> knownTotal = total_;
    if (head.status == 416 && requestedFrom_ > 0) return Unsatisfiable(head);
    if (head.status == 200) {
      total_ = head.contentLength.declared;
      if (requestedFrom_ > 0) StartOver(knownTotal && knownTotal == total_);
    } else if (head.status == 206) {
      const auto range = head.contentRange ? ReadContentRange(*head.contentRange) : std::nullopt;
      if (!range || range->first != requestedFrom_) {
        StartOver(false);
        retryReason_ = std::string(reasons::kOtherRange.english);
        return false;
      }
      total_ = range->total ? *range->total : *range->last + 1;
    } else {
      return Fail(ReasonText(reasons::kStatus, {std::to_string(head.status)}));
    }
    if (head.contentType && IsWebPageType(*head.contentType)) return Fail(std::string(reasons::kWebPageNotAudio.english));
    if (!final_ && head.contentType) {
      if (const auto extension = ExtensionOfContentType(*head.contentType); extension && !NameFor(*extension)) {
        return false;
      }
    }
    sniffing_ = size_ == 0;
    Report();
    return true;
  }

  bool Body(std::string_view bytes) override {
    if (!KeepGoing()) return false;
    if (!sniffing_) return Keep(bytes);
    sniff_.append(bytes);
    return sniff_.size() < kSniffBytes || Sniffed();
  }

 private:
  TransferEnd TransferOnce(HttpClientRoot& root, const AddressParts& address) {
    requestedFrom_ = size_;
    headSeen_ = false;
    sniffing_ = false;
    sniff_.clear();
    retryReason_.reset();
    const TransferEnd end = Transfer(
        root, {.address = address, .referer = job_.referer, .rangeFrom = requestedFrom_, .piece = kDownloadPiece},
        *this);
    if (ending_) return end;
    // A body shorter than the bytes looked at is decided on at its end.
    if (sniffing_ && (!sniff_.empty() || !end.failure)) Sniffed();
    if (!ending_ && headSeen_ && !retryReason_ && (total_ ? size_ == *total_ : !end.failure)) End(Ending::Done);
    return end;
  }

  // Whether the transfer just ended left the unfinished file longer than
  // ever before. A start over that stopped short of the old length wrote
  // over the same song's first bytes, so the file keeps its longer end and
  // the next transfer continues after it.
  bool Gained() {
    const bool gained = size_ > longest_;
    if (overStart_) {
      file_.Close();
      overStart_ = false;
      size_ = std::max(size_, longest_);
    }
    longest_ = std::max(longest_, size_);
    return gained;
  }

  // A 416 to a resume: the unfinished file is complete when the server's
  // total is its size; otherwise the next transfer starts over.
  bool Unsatisfiable(const ResponseHead& head) {
    const auto range = head.contentRange ? ReadContentRange(*head.contentRange) : std::nullopt;
    if (range && !range->first && range->total == requestedFrom_) {
      End(Ending::Done);
    } else {
      StartOver(false);
      retryReason_ = ReasonText(reasons::kCannotContinue, {OfBytes(requestedFrom_, std::nullopt)});
    }
    return false;
  }

  // False when the download was cancelled meanwhile.
  bool Pause(std::chrono::milliseconds delay) {
    // Short enough that a cancel is felt at once, long enough to cost nothing.
    constexpr std::chrono::milliseconds kSlice{50};
    const auto until = std::chrono::steady_clock::now() + delay;
    while (KeepGoing()) {
      const auto left = until - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) return true;
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, kSlice));
    }
    return false;
  }

  // The answer starts at the song's first byte. When it is the same song
  // (its total unchanged) the file's later bytes stay until written over,
  // so a transfer that breaks off early loses nothing already kept.
  void StartOver(bool sameSong) {
    file_.Close();
    size_ = 0;
    overStart_ = sameSong && longest_ > 0;
  }

  // False when a file of that name is kept, which ends the download.
  bool NameFor(std::string_view extension) {
    extension_ = extension;
    fileName_ = job_.fileName(extension);
    if (fileName_.empty()) return Fail(std::string(reasons::kNoFileName.english));
    final_ = job_.folder / Utf8Path(fileName_);
    part_ = job_.folder / Utf8Path(fileName_ + std::string(kPartSuffix));
    std::error_code error;
    if (!job_.overwrite && std::filesystem::exists(*final_, error)) {
      End(Ending::Skipped);
      return false;
    }
    return true;
  }

  // Decides on the first bytes of a body that starts the file.
  bool Sniffed() {
    sniffing_ = false;
    if (StartsLikeWebPage(sniff_)) return Fail(std::string(reasons::kWebPageNotAudio.english));
    if (!final_ && !NameFor(ExtensionOfFirstBytes(sniff_).value_or(kFallbackExtension))) return false;
    const std::string bytes = std::exchange(sniff_, {});
    return Keep(bytes);
  }

  bool Keep(std::string_view bytes) {
    if (!file_.IsOpen()) {
      const PartOpening opening =
          size_ > 0 ? PartOpening::AtEnd : overStart_ ? PartOpening::OverStart : PartOpening::Emptied;
      if (Failure failure = file_.Open(*part_, opening)) return Fail(std::move(*failure));
      if (job_.written && opening != PartOpening::AtEnd) job_.written(*part_, extension_, 0, true);
    }
    if (Failure failure = file_.Write(bytes)) return Fail(ReasonText(reasons::kCannotWrite, {PathUtf8(*part_), *failure}));
    size_ += bytes.size();
    if (job_.written) job_.written(*part_, extension_, size_, false);
    Report();
    return true;
  }

  void End(Ending::Kind kind, std::string reason = {}) {
    if (!ending_) ending_ = Ending{kind, std::move(reason)};
  }

  bool Fail(std::string reason) {
    End(Ending::Failed, std::move(reason));
    return false;
  }

  void Report() const {
    if (job_.progress && final_) job_.progress({fileName_, size_, total_});
  }

  DownloadResult Finish() {
    if (!file_.IsOpen() && !FileSize(*part_)) {
      if (Failure failure = file_.Open(*part_, PartOpening::Emptied)) return Failed(std::move(*failure));
    }
    if (Failure failure = file_.Close()) return Failed(ReasonText(reasons::kCannotWrite, {PathUtf8(*part_), *failure}));
    if (job_.finishing) {
      if (auto failure = job_.finishing(*part_, extension_)) return Failed(std::move(*failure));
    }
    if (Failure failure = CommitFile(*part_, *final_)) return Failed(std::move(*failure));
    return {DownloadOutcome::Saved, *final_, {}};
  }

  DownloadResult Ended() {
    switch (ending_->kind) {
      case Ending::Done: return Finish();
      case Ending::Skipped: file_.Close(); return {DownloadOutcome::Skipped, *final_, {}};
      case Ending::Cancelled: file_.Close(); return {DownloadOutcome::Cancelled, FinalOrNone(), "cancelled"};
      case Ending::Failed: break;
    }
    file_.Close();
    return Failed(ending_->reason);
  }

  std::filesystem::path FinalOrNone() const { return final_.value_or(std::filesystem::path()); }

  DownloadResult Failed(std::string reason) const { return {DownloadOutcome::Failed, FinalOrNone(), std::move(reason)}; }

  const DownloadJob& job_;
  std::string extension_;
  std::string fileName_;
  std::optional<std::filesystem::path> final_;
  std::optional<std::filesystem::path> part_;
  PartFile file_;
  std::uint64_t size_ = 0;     // bytes written in a row from the file's start
  std::uint64_t longest_ = 0;  // the longest the file has been
  bool overStart_ = false;     // writing over the same song's first bytes

  // The transfer under way.
  std::uint64_t requestedFrom_ = 0;
  bool headSeen_ = false;
  std::optional<std::uint64_t> total_;
  bool sniffing_ = false;
  std::string sniff_;
  std::optional<std::string> retryReason_;

  std::optional<Ending> ending_;
};

}  // namespace

bool IsDownloadableAddress(std::string_view address) { return DownloadableAddress(address).has_value(); }

DownloadResult Download(const DownloadJob& job) { return Session(job).Run(); }

}  // namespace tunelark
