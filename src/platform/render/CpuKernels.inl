// Included by CpuKernelsSse2.cpp and CpuKernelsAvx2.cpp inside their own namespace; the vector
// width follows the instruction set the file is compiled for. The including file brings
// <cstring>, <cstdint> and <immintrin.h>.

#if defined(__AVX2__)
constexpr int kLanes = 8;
#else
constexpr int kLanes = 4;
#endif
typedef float Floats __attribute__((vector_size(kLanes * 4)));
typedef int Ints __attribute__((vector_size(kLanes * 4)));

inline Floats splat(float s) {
  return Floats{} + s;
}

inline Floats load(const float* p) {
  Floats v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store(float* p, Floats v) {
  std::memcpy(p, &v, sizeof v);
}

inline Floats maxOf(Floats a, Floats b) {
  return a > b ? a : b;
}

inline Floats minOf(Floats a, Floats b) {
  return a < b ? a : b;
}

// e^x for x <= 0 (to about 2e-4 relative): 2^(x log2 e) split into an exponent and a
// polynomial over the fraction.
inline Floats expNegative(Floats x) {
  x = maxOf(x, splat(-87.0f));
  const Floats t = x * 1.44269504f;
  Ints whole = __builtin_convertvector(t, Ints);
  Floats wholeF = __builtin_convertvector(whole, Floats);
  whole += (t < wholeF);  // truncation rounded up the negatives: step down one
  wholeF = __builtin_convertvector(whole, Floats);
  const Floats f = t - wholeF;
  Floats p = splat(1.3333558e-3f);
  p = p * f + 9.6181291e-3f;
  p = p * f + 5.5504109e-2f;
  p = p * f + 2.4022651e-1f;
  p = p * f + 6.9314718e-1f;
  p = p * f + 1.0f;
  const Ints bits = (whole + 127) << 23;
  return p * reinterpret_cast<Floats>(bits);
}

inline bool anyAtLeast(Floats c, float limit) {
  const Ints at = c >= limit;
#if defined(__AVX2__)
  return _mm256_movemask_ps(reinterpret_cast<__m256>(at)) != 0;
#else
  return _mm_movemask_ps(reinterpret_cast<__m128>(at)) != 0;
#endif
}

inline Floats toneMap(Floats c) {
  constexpr float knee = 0.8f;
  constexpr float room = 1.0f - knee;
  const Floats over = c - knee;
  const Floats shoulder =
      knee + room * (1.0f - expNegative(minOf(over * (-1.0f / room), splat(0.0f))));
  return c < knee ? c : shoulder;
}

// Most of a frame is darker than the knee, where the curve is the identity.
inline Floats toneMapFast(Floats c) {
  return anyAtLeast(c, 0.8f) ? toneMap(c) : c;
}

void toneRow(const ToneRowArgs& a) {
  const Floats blend = splat(a.glowBlend);
  const Floats intensity = splat(a.glowIntensity);
  const Floats zero = splat(0.0f);
  const Floats bgR = splat(a.background[0]);
  const Floats bgG = splat(a.background[1]);
  const Floats bgB = splat(a.background[2]);
  for (int i = 0; i < a.count; i += kLanes) {
    Floats r = a.sceneR ? maxOf(load(a.sceneR + i), zero) : bgR;
    Floats g = a.sceneG ? maxOf(load(a.sceneG + i), zero) : bgG;
    Floats b = a.sceneB ? maxOf(load(a.sceneB + i), zero) : bgB;
    const Floats tr = load(a.glowTopR + i);
    const Floats tg = load(a.glowTopG + i);
    const Floats tb = load(a.glowTopB + i);
    r += (tr + (load(a.glowBottomR + i) - tr) * blend) * intensity;
    g += (tg + (load(a.glowBottomG + i) - tg) * blend) * intensity;
    b += (tb + (load(a.glowBottomB + i) - tb) * blend) * intensity;
    store(a.outR + i, toneMapFast(r));
    store(a.outG + i, toneMapFast(g));
    store(a.outB + i, toneMapFast(b));
  }
}

// 16 bytes from 16 ints (each 0..255), in order.
inline void storeBytes16(std::uint8_t* out, const Ints* q) {
#if defined(__AVX2__)
  __m256i words =
      _mm256_packs_epi32(reinterpret_cast<__m256i>(q[0]), reinterpret_cast<__m256i>(q[1]));
  words = _mm256_permute4x64_epi64(words, 0xD8);
  const __m128i bytes =
      _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
#else
  const __m128i bytes = _mm_packus_epi16(
      _mm_packs_epi32(reinterpret_cast<__m128i>(q[0]), reinterpret_cast<__m128i>(q[1])),
      _mm_packs_epi32(reinterpret_cast<__m128i>(q[2]), reinterpret_cast<__m128i>(q[3])));
#endif
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
}

// 8 bytes from 8 ints (each 0..255), in order.
inline void storeBytes8(std::uint8_t* out, const Ints* q) {
#if defined(__AVX2__)
  __m256i words =
      _mm256_packs_epi32(reinterpret_cast<__m256i>(q[0]), reinterpret_cast<__m256i>(q[0]));
  words = _mm256_permute4x64_epi64(words, 0xD8);
  const __m128i low = _mm256_castsi256_si128(words);
#else
  const __m128i low =
      _mm_packs_epi32(reinterpret_cast<__m128i>(q[0]), reinterpret_cast<__m128i>(q[1]));
#endif
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, low));
}

// The quarter level widened to full width for the kLanes pixels from x (a multiple of kLanes):
// pixel 4q + k lies between quarter pixels q - 1 and q (k < 2) or q and q + 1, at fixed
// weights, which is the bilinear tap of the GL composite.
inline Floats widenGlow(const float* quarter, int x) {
  const Floats v = load(quarter + x / 4);  // quarter pixels q - 1, q, q + 1, ...
#if defined(__AVX2__)
  const Floats outer = __builtin_shufflevector(v, v, 0, 0, 2, 2, 1, 1, 3, 3);
  const Floats inner = __builtin_shufflevector(v, v, 1, 1, 1, 1, 2, 2, 2, 2);
  const Floats outerWeight{0.375f, 0.125f, 0.125f, 0.375f, 0.375f, 0.125f, 0.125f, 0.375f};
#else
  const Floats outer = __builtin_shufflevector(v, v, 0, 0, 2, 2);
  const Floats inner = __builtin_shufflevector(v, v, 1, 1, 1, 1);
  const Floats outerWeight{0.375f, 0.125f, 0.125f, 0.375f};
#endif
  return inner + (outer - inner) * outerWeight;
}

// Sums of neighbouring lanes of a and b, in order: a0 + a1, a2 + a3, ..., b0 + b1, ...
inline Floats pairSums(Floats a, Floats b) {
#if defined(__AVX2__)
  const Floats even = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
  const Floats odd = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
#else
  const Floats even = __builtin_shufflevector(a, b, 0, 2, 4, 6);
  const Floats odd = __builtin_shufflevector(a, b, 1, 3, 5, 7);
#endif
  return even + odd;
}

template <bool kDrawn>
void yuvRowsOf(const YuvRowsArgs& a) {
  constexpr int kParts = 16 / kLanes;
  const Floats zero = splat(0.0f);
  const Floats wr = splat(219.0f * a.kr);
  const Floats wg = splat(219.0f * a.kg);
  const Floats wb = splat(219.0f * a.kb);
  const Floats cbScale = splat(224.0f / (2.0f * (1.0f - a.kb)) * 0.25f);
  const Floats crScale = splat(224.0f / (2.0f * (1.0f - a.kr)) * 0.25f);
  const Floats lumaR = splat(a.kr), lumaG = splat(a.kg), lumaB = splat(a.kb);
  const Floats low = splat(16.0f), high = splat(240.0f);
  Floats background[3];
  for (int c = 0; c < 3; ++c) background[c] = splat(a.background[c]);
  for (int x = 0; x < a.count; x += 16) {
    Floats sum[3][kParts];  // both rows added, per channel
    for (int r = 0; r < 2; ++r) {
      Ints luma[kParts];
      for (int j = 0; j < kParts; ++j) {
        const int at = x + j * kLanes;
        Floats tone[3];
        for (int c = 0; c < 3; ++c) {
          const Floats scene = kDrawn ? maxOf(load(a.scene[r][c] + at), zero) : background[c];
          tone[c] = scene + widenGlow(a.glow[r][c], at);
        }
        // One test for the three: most pixels are below the knee in every channel.
        if (anyAtLeast(maxOf(tone[0], maxOf(tone[1], tone[2])), 0.8f))
          for (auto& t : tone) t = toneMap(t);
        for (int c = 0; c < 3; ++c) sum[c][j] = r == 0 ? tone[c] : sum[c][j] + tone[c];
        luma[j] = __builtin_convertvector(tone[0] * wr + tone[1] * wg + tone[2] * wb + 16.5f, Ints);
      }
      storeBytes16(a.y[r] + x, luma);
    }
    Ints u[8 / kLanes], v[8 / kLanes];
    for (int j = 0; j < 8 / kLanes; ++j) {
      const Floats red = pairSums(sum[0][2 * j], sum[0][2 * j + 1]);
      const Floats green = pairSums(sum[1][2 * j], sum[1][2 * j + 1]);
      const Floats blue = pairSums(sum[2][2 * j], sum[2][2 * j + 1]);
      const Floats luma = red * lumaR + green * lumaG + blue * lumaB;
      u[j] =
          __builtin_convertvector(minOf(maxOf((blue - luma) * cbScale + 128.5f, low), high), Ints);
      v[j] =
          __builtin_convertvector(minOf(maxOf((red - luma) * crScale + 128.5f, low), high), Ints);
    }
    storeBytes8(a.u + x / 2, u);
    storeBytes8(a.v + x / 2, v);
  }
}

void yuvRows(const YuvRowsArgs& a) {
  if (a.scene[0][0])
    yuvRowsOf<true>(a);
  else
    yuvRowsOf<false>(a);
}
