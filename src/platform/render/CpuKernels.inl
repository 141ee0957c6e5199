// Included by CpuKernelsSse2.cpp and CpuKernelsAvx2.cpp inside their own namespace; the vector
// width follows the instruction set the file is compiled for. The including file brings
// <cstring> and <cstdint>.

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

inline Floats toneMap(Floats c) {
  constexpr float knee = 0.8f;
  constexpr float room = 1.0f - knee;
  const Floats over = c - knee;
  const Floats shoulder = knee + room * (1.0f - expNegative(minOf(over * (-1.0f / room), splat(0.0f))));
  return c < knee ? c : shoulder;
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
    store(a.outR + i, toneMap(r));
    store(a.outG + i, toneMap(g));
    store(a.outB + i, toneMap(b));
  }
}

void lumaRow(const float* r, const float* g, const float* b, int count, float kr, float kg,
             float kb, std::uint8_t* y) {
  const Floats wr = splat(219.0f * kr);
  const Floats wg = splat(219.0f * kg);
  const Floats wb = splat(219.0f * kb);
  for (int i = 0; i < count; i += kLanes) {
    const Floats luma = load(r + i) * wr + load(g + i) * wg + load(b + i) * wb + 16.5f;
    const Ints q = __builtin_convertvector(luma, Ints);
    for (int l = 0; l < kLanes; ++l) y[i + l] = static_cast<std::uint8_t>(q[l]);
  }
}
