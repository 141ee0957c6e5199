/*
 * Compiles the shared loops in their own namespace, so their names cannot clash with the AVX2
 * copies.
 */
#include <immintrin.h>
#include <cstdint>
#include <cstring>

#include "platform/render/CpuKernels.h"

namespace orbitone {
namespace sse2 {
#include "platform/render/CpuKernels.inl"
}  // namespace sse2

const CpuKernels& sse2Kernels() {
  static const CpuKernels kernels{"sse2", &sse2::toneRow, &sse2::yuvRows};
  return kernels;
}

}  // namespace orbitone
