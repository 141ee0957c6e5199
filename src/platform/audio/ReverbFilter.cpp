/*
 * Turns a chosen preset into an OpenAL effect and an auxiliary slot that sources can send to.
 * onLoad() creates both objects if there is an engine, setPreset() fills the effect and attaches
 * it, and activeSlot() hands out the slot. Without an engine setPreset() only stores the choice,
 * which onLoad() applies later. AL calls act on whichever context is current, so engine_->use()
 * comes before each batch of them.
 */
#include "platform/audio/ReverbFilter.h"

#include <AL/al.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include <array>

#include "platform/audio/AudioEngine.h"
#include "platform/core/Runtime.h"

namespace orbitone {

namespace {

// A preset's name beside its parameters. A new preset needs its row at the same place as its
// enumerator, and kReverbPresetCount raised to match, or names and sounds shift against the enum.
struct PresetEntry {
  const char* name;
  EFXEAXREVERBPROPERTIES properties;
};

// Indexed by ReverbPreset; Off's properties are never loaded.
const std::array<PresetEntry, kReverbPresetCount> kPresets = {{
    {"Off", EFX_REVERB_PRESET_GENERIC},
    {"Generic", EFX_REVERB_PRESET_GENERIC},
    {"PaddedCell", EFX_REVERB_PRESET_PADDEDCELL},
    {"Room", EFX_REVERB_PRESET_ROOM},
    {"Bathroom", EFX_REVERB_PRESET_BATHROOM},
    {"Livingroom", EFX_REVERB_PRESET_LIVINGROOM},
    {"Stoneroom", EFX_REVERB_PRESET_STONEROOM},
    {"Auditorium", EFX_REVERB_PRESET_AUDITORIUM},
    {"Concerthall", EFX_REVERB_PRESET_CONCERTHALL},
    {"Cave", EFX_REVERB_PRESET_CAVE},
    {"Arena", EFX_REVERB_PRESET_ARENA},
    {"Hangar", EFX_REVERB_PRESET_HANGAR},
    {"CarpetedHallway", EFX_REVERB_PRESET_CARPETEDHALLWAY},
    {"Hallway", EFX_REVERB_PRESET_HALLWAY},
    {"StoneCorridor", EFX_REVERB_PRESET_STONECORRIDOR},
    {"Alley", EFX_REVERB_PRESET_ALLEY},
    {"Forest", EFX_REVERB_PRESET_FOREST},
    {"City", EFX_REVERB_PRESET_CITY},
    {"Mountains", EFX_REVERB_PRESET_MOUNTAINS},
    {"Quarry", EFX_REVERB_PRESET_QUARRY},
    {"Plain", EFX_REVERB_PRESET_PLAIN},
    {"ParkingLot", EFX_REVERB_PRESET_PARKINGLOT},
    {"SewerPipe", EFX_REVERB_PRESET_SEWERPIPE},
    {"Underwater", EFX_REVERB_PRESET_UNDERWATER},
    {"Drugged", EFX_REVERB_PRESET_DRUGGED},
    {"Dizzy", EFX_REVERB_PRESET_DIZZY},
    {"Psychotic", EFX_REVERB_PRESET_PSYCHOTIC},
}};

// The type is set first because the AL_EAXREVERB parameters exist only on an effect of that type.
// The full set is written each time, so nothing of the previous preset lingers.
void loadReverb(ALuint effect, const EFXEAXREVERBPROPERTIES& p) {
  alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
  alEffectf(effect, AL_EAXREVERB_DENSITY, p.flDensity);
  alEffectf(effect, AL_EAXREVERB_DIFFUSION, p.flDiffusion);
  alEffectf(effect, AL_EAXREVERB_GAIN, p.flGain);
  alEffectf(effect, AL_EAXREVERB_GAINHF, p.flGainHF);
  alEffectf(effect, AL_EAXREVERB_GAINLF, p.flGainLF);
  alEffectf(effect, AL_EAXREVERB_DECAY_TIME, p.flDecayTime);
  alEffectf(effect, AL_EAXREVERB_DECAY_HFRATIO, p.flDecayHFRatio);
  alEffectf(effect, AL_EAXREVERB_DECAY_LFRATIO, p.flDecayLFRatio);
  alEffectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
  alEffectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
  alEffectfv(effect, AL_EAXREVERB_REFLECTIONS_PAN, p.flReflectionsPan);
  alEffectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
  alEffectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
  alEffectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, p.flLateReverbPan);
  alEffectf(effect, AL_EAXREVERB_ECHO_TIME, p.flEchoTime);
  alEffectf(effect, AL_EAXREVERB_ECHO_DEPTH, p.flEchoDepth);
  alEffectf(effect, AL_EAXREVERB_MODULATION_TIME, p.flModulationTime);
  alEffectf(effect, AL_EAXREVERB_MODULATION_DEPTH, p.flModulationDepth);
  alEffectf(effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
  alEffectf(effect, AL_EAXREVERB_HFREFERENCE, p.flHFReference);
  alEffectf(effect, AL_EAXREVERB_LFREFERENCE, p.flLFReference);
  alEffectf(effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
  alEffecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
}

}  // namespace

// A value outside the table reads as "Off". A negative one is caught by the same test, since -1
// becomes a huge std::size_t.
const char* reverbPresetName(ReverbPreset preset) {
  const auto index = static_cast<std::size_t>(preset);
  return index < kPresets.size() ? kPresets[index].name : "Off";
}

void ReverbFilter::onLoad() {
  // Without a mixer the filter keeps its preset and changes nothing.
  engine_ = runtime().audioEngine();
  if (!engine_) return;
  engine_->use();
  alGenEffects(1, &effect_);
  alGenAuxiliaryEffectSlots(1, &slot_);
  setPreset(preset_);  // a copy's preset, set before it joined
}

// engine_ is set only in onLoad(), so a null one means no AL objects were generated. The engine is
// told about the slot before deletion, while the name still refers to it.
ReverbFilter::~ReverbFilter() {
  if (!engine_) return;
  engine_->use();
  engine_->forgetEffectSlot(slot_);
  alDeleteAuxiliaryEffectSlots(1, &slot_);
  alDeleteEffects(1, &effect_);
}

// An index outside the table is ignored and the current preset stays. Off detaches the effect but
// keeps the slot, so a later preset can be attached to it again.
void ReverbFilter::setPreset(ReverbPreset preset) {
  const auto index = static_cast<std::size_t>(preset);
  if (index >= kPresets.size()) return;
  preset_ = preset;
  if (!engine_) return;
  engine_->use();
  if (preset == ReverbPreset::Off) {
    alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    return;
  }
  loadReverb(effect_, kPresets[index].properties);
  // A slot copies the effect when attached, so it is attached again after every change.
  alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect_));
}

// 0 is also OpenAL's null slot, so the result can serve directly as a send target. It is 0 without
// an engine too, since slot_ was then never generated.
unsigned ReverbFilter::activeSlot() const {
  return preset_ != ReverbPreset::Off && isLive() ? slot_ : 0;
}

// The copy has no engine yet, so setPreset() just records the preset; its own onLoad() generates a
// separate effect and slot.
std::unique_ptr<Component> ReverbFilter::cloneForCopy() const {
  auto copy = std::make_unique<ReverbFilter>();
  copy->setPreset(preset_);
  return copy;
}

}  // namespace orbitone
