#pragma once
// Decoded PCM held in memory: interleaved 32-bit float frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orbitone {

class AudioClip {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved)
      : name_(std::move(name)),
        channels_(channels),
        frequency_(frequency),
        samples_(std::move(interleaved)) {}

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Length in sample frames (samples per channel).
  std::int64_t frames() const {
    return channels_ > 0 ? static_cast<std::int64_t>(samples_.size()) / channels_ : 0;
  }
  double lengthSeconds() const {
    return frequency_ > 0 ? static_cast<double>(frames()) / frequency_ : 0.0;
  }
  const std::vector<float>& interleaved() const { return samples_; }
  std::vector<float>& mutableInterleaved() { return samples_; }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<float> samples_;
};

using ClipRef = std::shared_ptr<AudioClip>;

}  // namespace orbitone
