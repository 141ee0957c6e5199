#pragma once
// How the screen's values that are not screen objects read through the control interface, so
// every field holding one reads the same wherever it is registered: a sprite as its name, a
// material as its name and colours, a curve as its keys, a gradient as its keys and mode, a
// recorder as the file it writes, a recording clock as its seconds, a feed or the import object as
// its type; the Koch figures' records field by field.
#include "import/FilesOpener.h"
#include "platform/control/ControlValue.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/ListenerFeed.h"
#include "platform/media/Recorder.h"
#include "platform/media/RecordingClock.h"
#include "platform/render/Curve.h"
#include "platform/render/Gradient.h"
#include "platform/render/Material.h"
#include "platform/render/TrailStroke.h"
#include "platform/ui/Image.h"
#include "visuals/KochGenerator.h"
#include "visuals/KochTrail.h"

namespace orbitone {

inline void to_json(Json& j, const Sprite& sprite) {
  j = sprite.name;
}

// The colours are what the visuals set every frame, so they read as the values drawn with
// (unset ones as their defaults).
inline void to_json(Json& j, const Material& material) {
  j = {{"name", material.name()},
       {Material::kColor, controlValue(material.getColor(Material::kColor))},
       {Material::kEmissionColor, controlValue(material.getColor(Material::kEmissionColor))},
       {Material::kTintColor, controlValue(material.getColor(Material::kTintColor))},
       {Material::kEmissionKeyword, material.isKeywordEnabled(Material::kEmissionKeyword)}};
}

inline void to_json(Json& j, const CurveKey& k) {
  j = {{"time", k.time},
       {"value", k.value},
       {"inTangent", k.inTangent},
       {"outTangent", k.outTangent}};
}

inline void to_json(Json& j, const Curve& curve) {
  j = controlValue(curve.keys());
}

inline void to_json(Json& j, const Gradient& g) {
  Json colors = Json::array();
  for (const GradientColorKey& k : g.colorKeys())
    colors.push_back({{"color", controlValue(k.color)}, {"time", k.time}});
  Json alphas = Json::array();
  for (const GradientAlphaKey& k : g.alphaKeys())
    alphas.push_back({{"alpha", k.alpha}, {"time", k.time}});
  j = {{"colorKeys", colors},
       {"alphaKeys", alphas},
       {"mode", g.mode() == Gradient::Mode::Blend ? "Blend" : "Fixed"}};
}

inline void to_json(Json& j, const Recorder& recorder) {
  j = recorder.path();
}

inline void to_json(Json& j, const RecordingClock& clock) {
  j = clock.seconds();
}

inline void to_json(Json& j, const ListenerFeed&) {
  j = "ListenerFeed";
}

inline void to_json(Json& j, const CameraFeed&) {
  j = "CameraFeed";
}

inline void to_json(Json& j, const FilesOpener&) {
  j = "FilesOpener";
}

inline void to_json(Json& j, const KochGenerator::StartGen& step) {
  j = {{"outwards", step.outwards}, {"scale", step.scale}};
}

inline void to_json(Json& j, const KochGenerator::LineSegment& seg) {
  j = {{"StartPosition", controlValue(seg.StartPosition)},
       {"EndPosition", controlValue(seg.EndPosition)},
       {"Direction", controlValue(seg.Direction)},
       {"Length", seg.Length}};
}

inline void to_json(Json& j, const KochTrail::TrailObject& o) {
  j = {{"GO", controlValue(o.GO)},
       {"Trail", controlValue(o.Trail)},
       {"CurrentTargetNum", o.CurrentTargetNum},
       {"TargetPosition", controlValue(o.TargetPosition)},
       {"EmissionColor", controlValue(o.EmissionColor)}};
}

}  // namespace orbitone
