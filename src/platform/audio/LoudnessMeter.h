#pragma once
// Integrated loudness (EBU R128 / ITU-R BS.1770, in LUFS) and true peak of a stream of mixed
// sound, measured with libebur128. The histogram mode keeps memory fixed however long the
// stream, so adding blocks never allocates.
#include <cstddef>

namespace orbitone {

class LoudnessMeter {
 public:
  LoudnessMeter(int sampleRate, int channels);
  ~LoudnessMeter();
  LoudnessMeter(const LoudnessMeter&) = delete;
  LoudnessMeter& operator=(const LoudnessMeter&) = delete;

  bool valid() const { return state_ != nullptr; }
  void add(const float* interleaved, std::size_t frames);

  // -inf (as -HUGE_VAL) for silence or a stream shorter than one 400 ms block.
  double integratedLufs() const;
  // Highest true peak of any channel, in dBTP (dB of full scale, 4x oversampled).
  double truePeakDb() const;
  double samplePeakDb() const;
  std::size_t frames() const { return frames_; }

 private:
  // The library's state, an anonymous struct its header alone can name.
  void* state_ = nullptr;
  int channels_ = 0;
  std::size_t frames_ = 0;
};

}  // namespace orbitone
