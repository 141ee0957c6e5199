/*
 * Chooses the pixel loops once per process, falling back to SSE2 when AVX2 or FMA is lacking.
 */
#include "platform/render/CpuKernels.h"

#include <cstdlib>
#include <cstring>

namespace orbitone {

const CpuKernels* avx2KernelsCompiled();

const CpuKernels* avx2Kernels() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool usable = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return usable ? avx2KernelsCompiled() : nullptr;
#else
  return nullptr;
#endif
}

const CpuKernels& cpuKernels() {
  static const CpuKernels* chosen = [] {
    const char* forced = std::getenv("ORBITONE_SIMD");
    // Read on the first call only; other values leave the automatic choice in place.
    if (forced && std::strcmp(forced, "sse2") == 0) return &sse2Kernels();
    const CpuKernels* best = avx2Kernels();
    return best ? best : &sse2Kernels();
  }();
  return *chosen;
}

}  // namespace orbitone
