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
// byte after that share a bit. Each bit pairs first bytes with the second
// bytes they may go on with:
//   0: a, A   with u, U                     (audio)
//   1: a, A   with a byte that ends a name  (a)
//   2: m, M   with e, E                     (meta)
//   3: b, B   with a, A                     (base)
//   4: s, S   with c, o, t in either case   (script, source, style)
//   5: t, T   with e, i in either case      (textarea, title)
//   6: !      with anything                 (comments, doctype)
//   7: ?      with anything                 (processing instructions)
// The tests hold both tables below to MayBeKept, pair by pair.
constexpr std::array<unsigned char, 256> kFirstClass = [] {
  std::array<unsigned char, 256> classes{};
  const auto set = [&](char c, unsigned char bits) {
    classes[static_cast<unsigned char>(c)] = bits;
    if (IsTagNameStart(c)) classes[static_cast<unsigned char>(c - 'a' + 'A')] = bits;
  };
  set('a', 0x01 | 0x02);
  set('m', 0x04);
  set('b', 0x08);
  set('s', 0x10);
  set('t', 0x20);
  set('!', 0x40);
  set('?', 0x80);
  return classes;
}();

constexpr std::array<unsigned char, 256> kSecondClass = [] {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    const char byte = static_cast<char>(c);
    const char lower = LowerAscii(byte);
    unsigned char bits = 0x40 | 0x80;
    if (lower == 'u') bits |= 0x01;
    if (EndsName(byte)) bits |= 0x02;
    if (lower == 'e') bits |= 0x04 | 0x20;
    if (lower == 'a') bits |= 0x08;
    if (lower == 'c' || lower == 'o' || lower == 't') bits |= 0x10;
    if (lower == 'i') bits |= 0x20;
    classes[static_cast<unsigned char>(c)] = bits;
  }
  return classes;
}();

constexpr bool KeptByClasses(char first, char second) {
  return (kFirstClass[static_cast<unsigned char>(first)] & kSecondClass[static_cast<unsigned char>(second)]) != 0;
}

#if defined(TUNELARK_HAS_AVX2_PATH)
// The same classes looked up sixteen at a time, as the bits of the low
// nibble's entry and of the high nibble's entry both present. Each bit's
// bytes are a low-nibble set by a high-nibble set; where a class is no such
// product, a larger one stands for it (the bytes that end a name, and c, o,
// t), which only lets the walk visit a few "<"s more.
struct NibbleTables {
  std::array<unsigned char, 16> low{};
  std::array<unsigned char, 16> high{};

  constexpr void Add(unsigned char bit, std::initializer_list<int> lows, std::initializer_list<int> highs) {
    for (const int n : lows) low[n] |= bit;
    for (const int n : highs) high[n] |= bit;
  }
  constexpr unsigned char Of(int byte) const { return low[byte & 0x0F] & high[byte >> 4]; }
};

constexpr NibbleTables kFirstNibbles = [] {
  NibbleTables tables;
  tables.Add(0x01 | 0x02, {0x1}, {0x4, 0x6});  // a A
  tables.Add(0x04, {0xD}, {0x4, 0x6});         // m M
  tables.Add(0x08, {0x2}, {0x4, 0x6});         // b B
  tables.Add(0x10, {0x3}, {0x5, 0x7});         // s S
  tables.Add(0x20, {0x4}, {0x5, 0x7});         // t T
  tables.Add(0x40, {0x1}, {0x2});              // !
  tables.Add(0x80, {0xF}, {0x3});              // ?
  return tables;
}();

constexpr NibbleTables kSecondNibbles = [] {
  NibbleTables tables;
  tables.Add(0x01, {0x5}, {0x5, 0x7});                                  // u U
  tables.Add(0x02, {0x0, 0x9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF}, {0x0, 0x2, 0x3});  // blanks, / and >, and more
  tables.Add(0x04, {0x5}, {0x4, 0x6});                                  // e E
  tables.Add(0x08, {0x1}, {0x4, 0x6});                                  // a A
  tables.Add(0x10, {0x3, 0x4, 0xF}, {0x4, 0x5, 0x6, 0x7});              // c o t, and more
  tables.Add(0x20, {0x5, 0x9}, {0x4, 0x6});                             // e i E I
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
