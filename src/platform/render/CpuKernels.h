#pragma once
// The per-pixel loops of the CPU renderer that run over every pixel of every frame, compiled
// once for SSE2 (every x86-64 CPU) and once for AVX2 + FMA, and picked at run time by what the
// CPU offers. Rows handed to them are padded to a multiple of 16 floats, so they never need a
// scalar tail.
#include <cstdint>

namespace orbitone {

struct ToneRowArgs {
  // The scene's colour planes for this row, or null where nothing was drawn: then `background`.
  const float* sceneR;
  const float* sceneG;
  const float* sceneB;
  float background[3];
  // The glow's two nearest rows (already widened to full width) and how far between them.
  const float* glowTopR;
  const float* glowTopG;
  const float* glowTopB;
  const float* glowBottomR;
  const float* glowBottomG;
  const float* glowBottomB;
  float glowBlend;
  float glowIntensity;
  int count;  // a multiple of 16
  float* outR;
  float* outG;
  float* outB;
};

struct CpuKernels {
  const char* name;
  // scene + glow, tone-mapped (identity to 0.8, an exponential shoulder above) into 0..1.
  void (*toneRow)(const ToneRowArgs& args);
  // Studio-range luma: 16 + 219 * (kr R + kg G + kb B), rounded.
  void (*lumaRow)(const float* r, const float* g, const float* b, int count, float kr, float kg,
                  float kb, std::uint8_t* y);
};

const CpuKernels& sse2Kernels();
// Null when this build or this CPU has no AVX2.
const CpuKernels* avx2Kernels();
// The best the CPU offers; ORBITONE_SIMD=sse2 in the environment forces the fallback.
const CpuKernels& cpuKernels();

}  // namespace orbitone
