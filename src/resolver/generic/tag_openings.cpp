#include "resolver/generic/tag_openings.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "resolver/generic/html_tags.h"
#include "resolver/generic/processor_vectors.h"
#include "text/ascii.h"

#if defined(TUNELARK_HAS_AVX2_PATH)
#include <immintrin.h>
#endif

namespace tunelark {
namespace {

// A "<" is kept when the class of the byte after it and the class of the
// byte after that share a bit. Each first byte a kept tag's name begins
// with has a bit of its own (either case), and so have "!" and "?"; a second
// byte has the bits of the first bytes it may follow in a kept tag's name
// (any byte after "!" and "?", a byte that ends the name after a one-letter
// name). Made from kKeptTags, so exactly MayBeKept.
using PairClass = std::uint16_t;

struct PairClasses {
  std::array<PairClass, 256> first{};
  std::array<PairClass, 256> second{};
};

constexpr PairClasses kPairClasses = [] {
  PairClasses classes;
  int bits = 0;
  const auto bitOf = [&](char first) {
    const auto lower = static_cast<unsigned char>(first);
    if (classes.first[lower] == 0) {
      classes.first[lower] = static_cast<PairClass>(1u << bits++);
      if (IsTagNameStart(first)) classes.first[static_cast<unsigned char>(first - 'a' + 'A')] = classes.first[lower];
    }
    return classes.first[lower];
  };
  for (const auto& [name, kind] : kKeptTags) {
    const PairClass bit = bitOf(name[0]);
    for (int c = 0; c < 256; ++c) {
      const char byte = static_cast<char>(c);
      if (name.size() == 1 ? EndsName(byte) : LowerAscii(byte) == name[1]) classes.second[c] |= bit;
    }
  }
  for (const char mark : {'!', '?'}) {
    const PairClass bit = bitOf(mark);
    for (PairClass& second : classes.second) second |= bit;
  }
  return classes;
}();

constexpr bool KeptByClasses(char first, char second) {
  return (kPairClasses.first[static_cast<unsigned char>(first)] &
          kPairClasses.second[static_cast<unsigned char>(second)]) != 0;
}

#if defined(TUNELARK_HAS_AVX2_PATH)
// Coarser classes looked up sixteen at a time, as the bits of the low
// nibble's entry and of the high nibble's entry both present. Each bit's
// bytes are a low-nibble set by a high-nibble set; where a class is no such
// product, a larger one stands for it, which only lets the walk visit a few
// "<"s more.
struct NibbleTables {
  std::array<unsigned char, 16> low{};
  std::array<unsigned char, 16> high{};

  constexpr void Add(unsigned char bit, std::initializer_list<int> lows, std::initializer_list<int> highs) {
    for (const int n : lows) low[n] |= bit;
    for (const int n : highs) high[n] |= bit;
  }
  constexpr unsigned char Of(int byte) const { return low[byte & 0x0F] & high[byte >> 4]; }
};

// Eight bits, each a few first bytes with the second bytes any of them may
// go on with; the pairs that share a bit were chosen so that the tags most
// pages are made of (div, span, li, td, img, p, br) stay out.
//   0x01: a            with u, and the bytes that end a name  (audio, a)
//   0x02: m, x         with e, m                              (meta, xmp)
//   0x04: b, p         with a, g, l                           (base, bgsound, param, plaintext)
//   0x08: s, i         with c, o, t, f                        (script, source, style, iframe)
//   0x10: t            with e, i                              (textarea, title)
//   0x20: o, e, n      with b, m, o                           (object, embed, noembed, noframes)
//   0x40: !            with anything                          (comments, doctype)
//   0x80: ?            with anything                          (processing instructions)
constexpr NibbleTables kFirstNibbles = [] {
  NibbleTables tables;
  tables.Add(0x01, {0x1}, {0x4, 0x6});
  tables.Add(0x02, {0x8, 0xD}, {0x4, 0x5, 0x6, 0x7});
  tables.Add(0x04, {0x0, 0x2}, {0x4, 0x5, 0x6, 0x7});
  tables.Add(0x08, {0x3, 0x9}, {0x4, 0x5, 0x6, 0x7});
  tables.Add(0x10, {0x4}, {0x5, 0x7});
  tables.Add(0x20, {0x5, 0xE, 0xF}, {0x4, 0x6});
  tables.Add(0x40, {0x1}, {0x2});
  tables.Add(0x80, {0xF}, {0x3});
  return tables;
}();

constexpr NibbleTables kSecondNibbles = [] {
  NibbleTables tables;
  tables.Add(0x01, {0x0, 0x5, 0x9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF}, {0x0, 0x2, 0x3, 0x5, 0x7});
  tables.Add(0x02, {0x5, 0xD}, {0x4, 0x6});
  tables.Add(0x04, {0x1, 0x7, 0xC}, {0x4, 0x6});
  tables.Add(0x08, {0x3, 0x4, 0x6, 0xF}, {0x4, 0x5, 0x6, 0x7});
  tables.Add(0x10, {0x5, 0x9}, {0x4, 0x6});
  tables.Add(0x20, {0x2, 0xD, 0xF}, {0x4, 0x6});
  tables.Add(0x40 | 0x80, {0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF},
             {0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF});
  return tables;
}();

__attribute__((target("avx2"), always_inline)) inline __m256i Lookup(const std::array<unsigned char, 16>& table) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())));
}

__attribute__((target("avx2"), always_inline)) inline __m256i Classes(__m256i bytes, __m256i low, __m256i high) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i lows = _mm256_shuffle_epi8(low, _mm256_and_si256(bytes, nibble));
  const __m256i highs = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble));
  return _mm256_and_si256(lows, highs);
}

struct HalfMasks {
  std::uint32_t opens;
  std::uint32_t kept;
};

__attribute__((target("avx2"), always_inline)) inline HalfMasks Half(const char* at, __m256i firstLow, __m256i firstHigh, __m256i secondLow,
                                               __m256i secondHigh) {
  const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
  const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 2));
  const __m256i opens = _mm256_cmpeq_epi8(here, _mm256_set1_epi8('<'));
  const __m256i shared = _mm256_and_si256(Classes(first, firstLow, firstHigh), Classes(second, secondLow, secondHigh));
  const __m256i kept = _mm256_andnot_si256(_mm256_cmpeq_epi8(shared, _mm256_setzero_si256()), opens);
  return {static_cast<std::uint32_t>(_mm256_movemask_epi8(opens)), static_cast<std::uint32_t>(_mm256_movemask_epi8(kept))};
}

// The masks of `blocks` blocks from `data` on, whose bytes up to 2 past
// the last block are readable.
__attribute__((target("avx2"))) void FindOpeningsAvx2(const char* data, std::size_t blocks, OpeningMasks* masks) {
  const __m256i firstLow = Lookup(kFirstNibbles.low);
  const __m256i firstHigh = Lookup(kFirstNibbles.high);
  const __m256i secondLow = Lookup(kSecondNibbles.low);
  const __m256i secondHigh = Lookup(kSecondNibbles.high);
  for (std::size_t i = 0; i < blocks; ++i) {
    const char* const at = data + 64 * i;
    const HalfMasks low = Half(at, firstLow, firstHigh, secondLow, secondHigh);
    const HalfMasks high = Half(at + 32, firstLow, firstHigh, secondLow, secondHigh);
    masks[i].opens = low.opens | std::uint64_t{high.opens} << 32;
    masks[i].kept = low.kept | std::uint64_t{high.kept} << 32;
  }
}

#endif

OpeningMasks PortableBlock(std::string_view page, std::size_t block) {
  OpeningMasks masks;
  const std::size_t length = std::min<std::size_t>(64, page.size() - block);
  const char* const data = page.data() + block;
  for (std::size_t i = 0; i < length; ++i) {
    if (data[i] == '<') masks.opens |= std::uint64_t{1} << i;
  }
  // Each "<" sorted by the pair after it, without a branch on what it opens.
  for (std::uint64_t rest = masks.opens; rest != 0; rest &= rest - 1) {
    const auto bit = static_cast<unsigned>(std::countr_zero(rest));
    const std::size_t at = block + bit;
    const bool kept = at + 2 >= page.size() || KeptByClasses(page[at + 1], page[at + 2]);
    masks.kept |= std::uint64_t{kept} << bit;
  }
  return masks;
}

}  // namespace

std::size_t FindOpeningsPortable(std::string_view page, std::size_t block, std::span<OpeningMasks> masks) {
  std::size_t filled = 0;
  for (; filled < masks.size() && block < page.size(); ++filled, block += 64) masks[filled] = PortableBlock(page, block);
  return filled;
}

std::size_t FindOpenings(std::string_view page, std::size_t block, std::span<OpeningMasks> masks) {
#if defined(TUNELARK_HAS_AVX2_PATH)
  // Whole blocks with the two bytes after them, the rest one by one.
  const std::size_t whole = page.size() >= block + 66 ? std::min(masks.size(), (page.size() - block - 2) / 64) : 0;
  if (whole > 0 && HasAvx2()) {
    FindOpeningsAvx2(page.data() + block, whole, masks.data());
    return whole + FindOpeningsPortable(page, block + 64 * whole, masks.subspan(whole));
  }
#endif
  return FindOpeningsPortable(page, block, masks);
}

std::uint64_t TagOpenings::Ends(std::size_t block, std::uint64_t opens) const {
  std::uint64_t ends = 0;
  for (; opens != 0; opens &= opens - 1) {
    const auto bit = static_cast<unsigned>(std::countr_zero(opens));
    const std::size_t at = block + bit;
    // "</" at the page's end, too, for the walk to settle.
    const bool end = at + 1 < page_.size() && page_[at + 1] == '/' &&
                     (at + 2 >= page_.size() || LowerAscii(page_[at + 2]) == 'a');
    ends |= std::uint64_t{end} << bit;
  }
  return ends;
}

}  // namespace tunelark
