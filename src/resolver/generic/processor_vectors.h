// Whether the processor the finder runs on has the wider vectors its
// scans may use; the program is built for processors without them too.
#pragma once

// Not on Windows: there GCC cannot keep the stack aligned for the 32-byte
// vectors it may spill, and the portable scans serve.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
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
