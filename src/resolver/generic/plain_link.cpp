#include "resolver/generic/plain_link.h"

#include <bit>
#include <cstdint>

#include "resolver/generic/candidate_list.h"
#include "resolver/generic/processor_vectors.h"

#if defined(TUNELARK_HAS_AVX2_PATH)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tunelark {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Where a quoted address ends, at its closing quote (npos when a "<" comes
// first, or the bytes so far end first), and what MayBeAudioAddress makes
// of it: `weigh` when that is left to it, as for an address holding a byte
// the candidate's cleaning acts on or one that ends its path (& \ tab CR LF
// ? #).
struct AddressEnd {
  std::size_t end = kNone;
  bool weigh = false;
  bool mayBeAudio = false;
};

// The lowest set bit's place, and the bits below it.
std::uint32_t Below(std::uint32_t bits) { return (bits & (0u - bits)) - 1; }

#if defined(TUNELARK_HAS_AVX2_PATH)
// Bytes by their nibbles, as the bits both nibbles' entries hold. The low
// four bits: what cleaning acts on or what ends a path, tab LF CR (row 0),
// # & (row 2), ? (row 3), \ (row 5). The high four: what an address's last
// byte must be to end in an audio extension or to be trimmed, 3 4 (row 3),
// a c g (rows 4, 6), s v (rows 5, 7), and space, VT, FF with a few more
// (rows 0, 2).
constexpr unsigned char kCleaned = 0x0F;
constexpr unsigned char kLast = 0xF0;

__attribute__((target("avx2"), always_inline)) inline __m256i ByteClasses(__m256i bytes) {
  const __m256i low = _mm256_broadcastsi128_si256(
      _mm_setr_epi8(-0x80, 0x20, 0, 0x72, 0x10, 0, 0x42, 0x20, 0, 0x01, 0x01, -0x80, -0x78, 0x01, 0, 0x04));
  const __m256i high = _mm256_broadcastsi128_si256(
      _mm_setr_epi8(-0x7F, 0, -0x7E, 0x14, 0x20, 0x48, 0x20, 0x40, 0, 0, 0, 0, 0, 0, 0, 0));
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i lows = _mm256_shuffle_epi8(low, _mm256_and_si256(bytes, nibble));
  const __m256i highs = _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble));
  return _mm256_and_si256(lows, highs);
}

__attribute__((target("avx2"), always_inline)) inline std::uint32_t Having(__m256i classes, unsigned char bits) {
  const __m256i none = _mm256_cmpeq_epi8(_mm256_and_si256(classes, _mm256_set1_epi8(static_cast<char>(bits))),
                                         _mm256_setzero_si256());
  return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(none));
}

// Thirty-two bytes at a time, without reading a byte on its own: an address
// whose last byte can end no audio extension, and that cleaning leaves as
// it is, is known not to be audio from the vectors alone.
__attribute__((target("avx2"), always_inline)) inline AddressEnd ReadAddressAvx2(std::string_view page,
                                                                                std::size_t start, char quote) {
  std::uint32_t cleaned = 0;
  bool lastMayEnd = false;  // the last byte before this stretch
  for (std::size_t at = start; at + 32 <= page.size(); at += 32) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(page.data() + at));
    const auto quotes = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(quote))));
    const auto opens = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('<'))));
    const __m256i classes = ByteClasses(bytes);
    const std::uint32_t here = Having(classes, kCleaned);
    const std::uint32_t mayEnd = Having(classes, kLast);
    const std::uint32_t ends = quotes | opens;
    if (ends == 0) {
      cleaned |= here;
      lastMayEnd = (mayEnd >> 31) != 0;
      continue;
    }
    const auto place = static_cast<unsigned>(std::countr_zero(ends));
    if ((opens >> place) & 1) return {};
    const std::size_t end = at + place;
    const bool last = place > 0 ? ((mayEnd >> (place - 1)) & 1) != 0 : lastMayEnd && end > start;
    return {end, (cleaned | (here & Below(ends))) != 0 || last, false};
  }
  return {};
}
#endif

#if defined(__SSE2__)
// Sixteen bytes at a time.
__attribute__((always_inline)) inline AddressEnd ReadAddressSse2(std::string_view page, std::size_t start, char quote) {
  const auto is = [](__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
  std::uint32_t special = 0;
  for (std::size_t at = start; at + 16 <= page.size(); at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(page.data() + at));
    const auto ends = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(is(bytes, quote), is(bytes, '<'))));
    const __m128i cleaned = _mm_or_si128(_mm_or_si128(is(bytes, '&'), is(bytes, '\\')),
                                         _mm_or_si128(_mm_or_si128(is(bytes, '\t'), is(bytes, '\r')), is(bytes, '\n')));
    const __m128i pathEnds = _mm_or_si128(is(bytes, '?'), is(bytes, '#'));
    const auto here = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(cleaned, pathEnds)));
    if (ends == 0) {
      special |= here;
      continue;
    }
    const std::size_t end = at + static_cast<std::size_t>(std::countr_zero(ends));
    if (page[end] == '<') return {};
    if ((special | (here & Below(ends))) != 0) return {end, true, false};
    return {end, false, PlainPathMayBeAudio(page.substr(start, end - start))};
  }
  return {};
}
#endif

// Where the address of a link written so starts, just past its opening
// quote, and that quote; npos when the link is written otherwise.
__attribute__((always_inline)) inline std::size_t AddressStart(std::string_view page, std::size_t name, char& quote) {
  constexpr std::string_view kOpening = "a href=";
  if (page.size() - name <= kOpening.size() || page.substr(name, kOpening.size()) != kOpening) return kNone;
  quote = page[name + kOpening.size()];
  return quote == '"' || quote == '\'' ? name + kOpening.size() + 1 : kNone;
}

__attribute__((always_inline)) inline void AddAddress(std::string_view page, std::size_t start, AddressEnd found,
                                                      std::size_t place, CandidateList& links) {
  const std::string_view href = page.substr(start, found.end - start);
  links.Add(href, place, found.weigh ? MayBeAudioAddress(href) : found.mayBeAudio);
}

#if defined(__SSE2__)
// Each scan with the reading around it, so that they are one.
bool AddPlainLinkSse2(std::string_view page, std::size_t name, std::size_t place, CandidateList& links) {
  char quote = 0;
  const std::size_t start = AddressStart(page, name, quote);
  if (start == kNone) return false;
  const AddressEnd found = ReadAddressSse2(page, start, quote);
  if (found.end == kNone) return false;
  AddAddress(page, start, found, place, links);
  return true;
}
#endif

}  // namespace

#if defined(TUNELARK_HAS_AVX2_PATH)
__attribute__((target("avx2"))) bool AddPlainLinkAvx2(std::string_view page, std::size_t name, std::size_t place, CandidateList& links) {
  char quote = 0;
  const std::size_t start = AddressStart(page, name, quote);
  if (start == kNone) return false;
  const AddressEnd found = ReadAddressAvx2(page, start, quote);
  if (found.end == kNone) return false;
  AddAddress(page, start, found, place, links);
  return true;
}
#endif

bool AddPlainLinkPortable(std::string_view page, std::size_t name, std::size_t place, CandidateList& links) {
#if defined(__SSE2__)
  return AddPlainLinkSse2(page, name, place, links);
#else
  return false;
#endif
}

}  // namespace tunelark
