#pragma once
// The per-pixel loops of the CPU renderer that run over every pixel of every frame, compiled
// once for SSE2 (every x86-64 CPU) and once for AVX2 + FMA, and picked at run time by what the
// CPU offers. Rows handed to them are padded to a multiple of 16 floats, so they never need a
// scalar tail.
#include <cstdint>

namespace orbitone {

// A row for the RGBA picture (snapshots and image tests).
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

// Two frame rows (an even one and the one below, tile-aligned) composited straight into the
// encoder's planes: glow widened from the quarter level, scene added, tone-mapped, then luma for
// both rows and chroma for each 2x2 block from its average colour.
struct YuvRowsArgs {
  // The scene's colour planes for the two rows, or all null where nothing was drawn: then
  // `background`.
  const float* scene[2][3];
  float background[3];
  // Per row and channel: the quarter level's row for these pixels, already blended between its
  // two nearest rows and scaled by the intensity. glow[r][c][0] is the quarter pixel left of the
  // first one (edge-clamped); the rows reach 8 floats beyond the last quarter pixel read.
  const float* glow[2][3];
  int count;  // pixels, a multiple of 16
  float kr, kg, kb;
  std::uint8_t* y[2];
  std::uint8_t* u;
  std::uint8_t* v;
};

struct CpuKernels {
  const char* name;
  // scene + glow, tone-mapped (identity to 0.8, an exponential shoulder above) into 0..1.
  void (*toneRow)(const ToneRowArgs& args);
  void (*yuvRows)(const YuvRowsArgs& args);
};

const CpuKernels& sse2Kernels();
// Null when this build or this CPU has no AVX2.
const CpuKernels* avx2Kernels();
// The best the CPU offers; ORBITONE_SIMD=sse2 in the environment forces the fallback.
const CpuKernels& cpuKernels();

}  // namespace orbitone
