#pragma once
// A reverb on an object: on the listener's object it acts on every source, on a source's object
// on that source alone. A source that bypasses effects sends to neither.
#include <memory>

#include "platform/core/Component.h"

namespace orbitone {

class AudioEngine;

// Off, then the 26 classic environments in their standard order.
enum class ReverbPreset {
  Off,
  Generic,
  PaddedCell,
  Room,
  Bathroom,
  Livingroom,
  Stoneroom,
  Auditorium,
  Concerthall,
  Cave,
  Arena,
  Hangar,
  CarpetedHallway,
  Hallway,
  StoneCorridor,
  Alley,
  Forest,
  City,
  Mountains,
  Quarry,
  Plain,
  ParkingLot,
  SewerPipe,
  Underwater,
  Drugged,
  Dizzy,
  Psychotic,
};
constexpr int kReverbPresetCount = 27;
const char* reverbPresetName(ReverbPreset preset);

class ReverbFilter : public Component {
 public:
  ~ReverbFilter() override;

  ReverbPreset preset() const { return preset_; }
  // Takes effect at once, replacing the previous preset.
  void setPreset(ReverbPreset preset);
  // The effect slot sources send to, or 0 when this filter adds nothing (Off or disabled).
  unsigned activeSlot() const;

  std::unique_ptr<Component> cloneForCopy() const override;
  const char* typeName() const override { return "ReverbFilter"; }

 protected:
  void onLoad() override;

 private:
  std::shared_ptr<AudioEngine> engine_;
  unsigned effect_ = 0;
  unsigned slot_ = 0;
  ReverbPreset preset_ = ReverbPreset::Off;
};

}  // namespace orbitone
