// Where a page's tags open, found 64 bytes at a time: every "<", and those
// that may open what the finder's walk acts on. A page holds a "<" every
// sixteen bytes or so, and few of them open a tag the finder keeps; those
// the walk never visits.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tunelark {

// Bit i stands for the byte at the block's start plus i.
struct OpeningMasks {
  std::uint64_t opens = 0;  // every "<"
  // The "<"s before "!", "?" or two bytes that may begin the name of a tag
  // the walk keeps (MayBeKept); a "<" whose next two bytes the page does not
  // hold yet is among them, for the walk to settle once they come. It may
  // hold more than those: any other "<" the walk passes over as text.
  std::uint64_t kept = 0;
};

// The masks of the blocks of `page` from `block` (a multiple of 64) on, one
// in each of `masks` while the page lasts; a block at the page's end may be
// shorter. Answers how many it filled.
std::size_t FindOpenings(std::string_view page, std::size_t block, std::span<OpeningMasks> masks);

// The same without the processor's wider vectors, as FindOpenings works
// where it has none; its kept mask holds exactly what MayBeKept names.
std::size_t FindOpeningsPortable(std::string_view page, std::size_t block, std::span<OpeningMasks> masks);

// The "<"s of one page the walk acts on, in order, and the other "<"s
// where it asks. The walk moves forward: each block is sorted once, a
// stretch of blocks at a time, so that the sorting's set-up is paid once
// for several.
class TagOpenings {
 public:
  explicit TagOpenings(std::string_view page) : page_(page) {}

  // The first kept "<" at or after `from`, or npos; with `endsMatter` also
  // a "</a", which may end an <audio>.
  std::size_t Next(std::size_t from, bool endsMatter) {
    while (from < page_.size()) {
      const std::size_t block = from & ~std::size_t{63};
      const OpeningMasks& masks = MasksOf(block);
      const std::uint64_t mask = endsMatter ? masks.kept | Ends(block, masks.opens) : masks.kept;
      const std::uint64_t after = mask >> (from - block);
      if (after != 0) return from + static_cast<std::size_t>(std::countr_zero(after));
      from = block + 64;
    }
    return std::string_view::npos;
  }

  // The first "<" of any kind at or after `from`, or the page's end.
  std::size_t NextOfAnyKind(std::size_t from) {
    while (from < page_.size()) {
      const std::size_t block = from & ~std::size_t{63};
      const std::uint64_t after = MasksOf(block).opens >> (from - block);
      if (after != 0) return from + static_cast<std::size_t>(std::countr_zero(after));
      from = block + 64;
    }
    return page_.size();
  }

 private:
  static constexpr std::size_t kStretch = 8;

  const OpeningMasks& MasksOf(std::size_t block) {
    const std::size_t index = (block - stretchStart_) / 64;
    if (block >= stretchStart_ && index < stretchLength_) return stretch_[index];
    stretchStart_ = block;
    stretchLength_ = FindOpenings(page_, block, stretch_);
    return stretch_[0];
  }

  // The "</a"s among `opens`, sought only inside an <audio>, which is rare.
  std::uint64_t Ends(std::size_t block, std::uint64_t opens) const;

  std::string_view page_;
  std::array<OpeningMasks, kStretch> stretch_;
  std::size_t stretchStart_ = 0;
  std::size_t stretchLength_ = 0;
};

}  // namespace tunelark
