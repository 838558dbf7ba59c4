// Whether the processor the finder runs on has the wider vectors its
// scans may use; the program is built for processors without them too.
#pragma once

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TUNELARK_HAS_AVX2_PATH 1
#endif

namespace tunelark {

#if defined(TUNELARK_HAS_AVX2_PATH)
// Asked of the processor once.
inline bool HasAvx2() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return has;
}
#endif

}  // namespace tunelark
