#pragma once
// The visual sets of the visualizer screen and their panels: the Koch box, the Koch lines with
// their trails, spheres and rig, the tangent circles, the rays, and nothing; the switcher with
// its set-choice panel and one preset panel per set. Everything sits on the visuals layer,
// centred on the origin, framed by the main camera.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orbitone {

class ControlRegistry;
class KeyValueStore;
class KochBoxPreset;
class KochTrail;
class PresetKochController;
class PresetSelect;
class RotateAndlook;
class RotateAround;
class Runtime;
class Button;
class SceneObject;
class SpectrumManager;
class SpectrumRays;
class SpheresOnAmplitude;
class TangentCircles;
struct ScreenConfig;
struct ScreenParts;

enum class VisualSet { KochBox, KochLines, Circles, Rays, Nothing };

// The switcher's control panel and its buttons, as they are built: what the window draws.
struct VisualSetButtons {
  SceneObject* control = nullptr;  // the panel; the choice and the preset panels sit in it
  SceneObject* choice = nullptr;   // the set choice, shown by showSets
  std::array<Button*, 5> sets{};   // by VisualSet
  Button* closeChoice = nullptr;
  Button* showSets = nullptr;
  Button* hide = nullptr;
  Button* show = nullptr;  // brings the hidden panel back
  // Each set's preset panel (null for Nothing); its children are the preset buttons.
  std::array<SceneObject*, 5> presetPanels{};
};

struct VisualSetParts {
  VisualSetButtons buttons;
  SpectrumManager* manager = nullptr;
  SceneObject* kochBox = nullptr;
  SceneObject* kochLines = nullptr;
  SceneObject* circles = nullptr;
  SceneObject* rays = nullptr;
  PresetKochController* kochPresets = nullptr;
  PresetSelect* circlePresets = nullptr;
  KochBoxPreset* boxPresets = nullptr;
  SpectrumRays* rayBurst = nullptr;
  SpheresOnAmplitude* spheres = nullptr;
  RotateAround* rig = nullptr;
  RotateAndlook* cameraOrbit = nullptr;
  std::vector<KochTrail*> kochTrails;
  std::vector<TangentCircles*> tangentCircles;
};

// "box", "lines", "circles", "rays", "none".
const char* visualSetName(VisualSet set);
std::optional<VisualSet> visualSetFromName(const std::string& name);
// How many presets a set has (0: none).
int presetCount(VisualSet set);
// The set on now, as the switcher left the objects (Nothing when none is).
VisualSet shownVisualSet(const VisualSetParts& parts);
// The switcher's operation for the set.
void showVisualSet(const VisualSetParts& parts, VisualSet set);
// The set's own preset operation; false when the set has no preset `preset`.
bool applyVisualPreset(const VisualSetParts& parts, VisualSet set, int preset);

// The window remembers the set shown in the store, so the next start shows it again.
constexpr const char* kVisualSetStoreKey = "visualSet";
// Shows the set stored (nothing stored, or a value no set has: the switcher's own start).
void restoreVisualSet(const VisualSetParts& parts, const KeyValueStore& store);
// Stores the set shown when it differs from the one stored.
void rememberVisualSet(const VisualSetParts& parts, KeyValueStore& store);

// Builds the sets under `visuals` (drawn on `layer`) and their panels under `canvas`, binds the
// panels' buttons and registers the control targets.
void buildVisualSets(Runtime& rt, ControlRegistry& registry, const ScreenConfig& config,
                     SceneObject* visuals, SceneObject* canvas, int layer, ScreenParts& parts);

}  // namespace orbitone
