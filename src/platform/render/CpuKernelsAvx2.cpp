// Compiled with -mavx2 -mfma (see src/CMakeLists.txt); only called when the CPU has both.
#include <immintrin.h>
#include <cstdint>
#include <cstring>

#include "platform/render/CpuKernels.h"

#if defined(__AVX2__)
namespace orbitone {
namespace avx2 {
#include "platform/render/CpuKernels.inl"
}  // namespace avx2

const CpuKernels* avx2KernelsCompiled() {
  static const CpuKernels kernels{"avx2", &avx2::toneRow, &avx2::yuvRows};
  return &kernels;
}

}  // namespace orbitone
#else
namespace orbitone {
const CpuKernels* avx2KernelsCompiled() {
  return nullptr;
}
}  // namespace orbitone
#endif
