/*
 * Builds the visualizer's picture sets as object trees, together with the switcher that shows one
 * set at a time and the buttons and control targets that work it. buildVisualSets drives the
 * order: hidden set roots first, then one builder per set filling its root, then the switcher, the
 * registered operations and the panels whose buttons bind to them. The builders write the
 * components they make into VisualSetParts, and the later steps and the free functions work from
 * those pointers. The set on show is stored nowhere here; it is read back from the active flags of
 * the four set roots, so framing, saving and the control field all follow whatever the switcher
 * last did.
 */
#include "screen/ScreenVisualSets.h"

#include <cmath>
#include <glm/glm.hpp>
#include <tuple>

#include "analysis/AudioPeer.h"
#include "analysis/AudioPeerTan.h"
#include "platform/control/ControlRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/LineStroke.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/TrailStroke.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "screen/Screen.h"
#include "screen/ScreenConfig.h"
#include "screen/ScreenWidgets.h"
#include "visuals/KochBoxPreset.h"
#include "visuals/KochLine.h"
#include "visuals/KochTrail.h"
#include "visuals/PresetKochController.h"
#include "visuals/PresetSelect.h"
#include "visuals/RotateAndlook.h"
#include "visuals/RotateAround.h"
#include "visuals/RotateCam.h"
#include "visuals/SpectrumManager.h"
#include "visuals/SpectrumRays.h"
#include "visuals/SpheresOnAmplitude.h"
#include "visuals/TangentCircles.h"

namespace orbitone {

namespace {

using G = KochGenerator;

// --- looks shared by the sets

MaterialRef glowMaterial(const char* name, glm::vec4 base = glm::vec4(1.0f)) {
  // Lines and trails keep the white default base, while spheres() passes a near-black one. The
  // emission keyword is set here because the components that receive these materials also get a
  // glow factor.
  MaterialRef m = Material::create(name);
  m->enableKeyword(Material::kEmissionKeyword);
  m->setColor(Material::kColor, base);
  return m;
}

// Spreads the colours evenly over 0 to 1 at full alpha. Key i sits at i / (n - 1), so four colours
// land at 0, 1/3, 2/3 and 1. A single colour is placed at 0, which avoids dividing by zero.
Gradient gradient(std::vector<glm::vec3> colors) {
  std::vector<GradientColorKey> keys;
  for (std::size_t i = 0; i < colors.size(); ++i)
    keys.push_back({colors[i], colors.size() > 1 ? float(i) / float(colors.size() - 1) : 0.0f});
  return Gradient(std::move(keys), {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

// The palette of the window.
constexpr glm::vec3 kCyan = ScreenPalette::cyan;
constexpr glm::vec3 kViolet = ScreenPalette::violet;
constexpr glm::vec3 kAmber = ScreenPalette::amber;
constexpr glm::vec3 kMagenta = ScreenPalette::magenta;
constexpr glm::vec3 kIce = ScreenPalette::ice;

// The context the set builders share, with helpers that make an object, add its component and fill
// in the fields. It owns nothing: the runtime, the audio peers, the templates root and the trail
// prefab must outlive its use. The Koch figures, spheres and rays listen to peer, the tangent
// circles to peerTan.
struct Builder {
  Runtime& rt;
  int layer;
  AudioPeer* peer;
  AudioPeerTan* peerTan;
  SceneObject* templates;
  SceneObject* trailPrefab;

  // Position and rotation are local, so a node follows the turning of its parents.
  SceneObject* node(const char* name, SceneObject* parent, glm::vec3 at = glm::vec3(0.0f),
                    glm::vec3 euler = glm::vec3(0.0f)) {
    SceneObject* o = rt.createObject(name, parent);
    o->setLocalPosition(at);
    o->setLocalEulerDegrees(euler);
    return o;
  }

  // The generator settings go in when KochLine is added, but the other fields are set afterwards,
  // so the component can rely on them only after this function has returned.
  KochLine* line(const KochLineLook& look, SceneObject* parent) {
    SceneObject* o = node(look.name.c_str(), parent, look.position, look.eulerDegrees);
    auto* stroke = o->add<LineStroke>();
    stroke->setWidth(look.width);
    stroke->setLayer(layer);
    auto* l = o->add<KochLine>(look.generator);
    l->_audioPeer = peer;
    l->_audioBand = look.sideBands;
    l->_material = glowMaterial("KochLineGlow");
    l->_color = look.color;
    l->_colorOnAudio = look.colorOnAudio;
    l->_audioBandMaterial = look.colorBand;
    l->_emissionMultiplier = look.emission;
    l->_useBufferOnColor = look.useBufferOnColor;
    return l;
  }

  // The look of a trail apart from its figure. The vec2 members are minimum and maximum pairs, and
  // glow becomes the trail's colour multiplier.
  struct TrailLook {
    Gradient colors;
    std::vector<int> bands;
    glm::vec2 speed;
    glm::vec2 width;
    glm::vec2 time;
    float glow;
  };
  // Settings are taken by value because they are moved into the component. The prefab is the one
  // shared Trail template, so a change to that template concerns the trails of both Koch sets.
  KochTrail* trail(const char* name, SceneObject* parent, G::Settings settings,
                   const TrailLook& look, glm::vec3 at = glm::vec3(0.0f),
                   glm::vec3 euler = glm::vec3(0.0f)) {
    SceneObject* o = node(name, parent, at, euler);
    auto* t = o->add<KochTrail>(std::move(settings));
    t->_trailPrefab = trailPrefab;
    t->_trailWidthCurve = Curve::linear(0.0f, 1.0f, 1.0f, 0.15f);
    t->_trailEndCapVertices = 4;
    t->_trailMaterial = glowMaterial("KochTrailGlow");
    t->_trailColor = look.colors;
    t->_audioPeer = peer;
    t->_audioBand = look.bands;
    t->_speedMinMax = look.speed;
    t->_widthMinMax = look.width;
    t->_trailTimeMinMax = look.time;
    t->_colorMultiplier = look.glow;
    return t;
  }

  // Size is one uniform scale for all three axes. The material may be null: the balls that belong
  // to a SpheresOnAmplitude are made without one, as that component holds the glow material
  // itself.
  MeshDrawable* mesh(const char* name, SceneObject* parent, MeshRef m, glm::vec3 at, float size,
                     MaterialRef material) {
    SceneObject* o = node(name, parent, at);
    o->setLocalScale(glm::vec3(size));
    auto* d = o->add<MeshDrawable>();
    d->setMesh(std::move(m));
    d->setMaterial(std::move(material));
    d->setLayer(layer);
    return d;
  }

  // The component goes on the group object, not on the balls. Both callers put the balls under the
  // group before calling this.
  SpheresOnAmplitude* spheres(SceneObject* group, Gradient colors, float glow, float threshold) {
    auto* s = group->add<SpheresOnAmplitude>();
    s->_audioPeer = peer;
    s->_material = glowMaterial("SphereGlow", {0.05f, 0.05f, 0.07f, 1.0f});
    s->_colorOff = {0.015f, 0.015f, 0.03f, 1.0f};
    s->_colorGradient = std::move(colors);
    s->_emissionMultiplier = glow;
    s->_threshold = threshold;
    return s;
  }
};

// --- the Koch lines with their trails, the spheres and the rig

void buildKochLinesSet(Builder& b, const ScreenConfig& config, SceneObject* set,
                       ScreenParts& parts) {
  VisualSetParts& v = parts.visualSets;
  // The line groups and the trails hang under the rig and turn with it. The spheres and the preset
  // controller are placed under the set root instead, so the rig's rotation does not carry them
  // round.
  SceneObject* rigObject = b.node("Rig", set);
  v.rig = rigObject->add<RotateAround>();
  v.rig->_audioPeer = b.peer;
  v.rig->_rotateSpeed = {0.0f, 55.0f, 0.0f};
  v.rig->_left = true;

  // Two groups, so that the preset controller can be given the inner and the outer lines as
  // separate objects.
  SceneObject* inner = b.node("InnerLines", rigObject);
  SceneObject* outer = b.node("OuterLines", rigObject);
  // The group is chosen by the configured name: only a look called exactly "OuterOctagon" goes to
  // the outer group, and a renamed one would land among the inner lines.
  for (const KochLineLook& look : config.kochLines)
    parts.kochLines.push_back(b.line(look, look.name == "OuterOctagon" ? outer : inner));

  // Trails: each figure's trails run in the colours of its line's neighbourhood.
  const Builder::TrailLook jump{gradient({kCyan, kIce, kViolet}),
                                {0, 2, 4, 6, 1, 3},
                                {9.0f, 30.0f},
                                {0.3f, 0.9f},
                                {0.7f, 1.6f},
                                14.0f};
  const Builder::TrailLook around{gradient({kViolet, kMagenta, kAmber, kCyan}),
                                  {0, 1, 2, 3, 4, 5, 6, 7},
                                  {10.0f, 34.0f},
                                  {0.35f, 1.0f},
                                  {0.7f, 1.8f},
                                  12.0f};
  const Builder::TrailLook inside{
      gradient({kAmber, kMagenta}), {5, 6, 7}, {6.0f, 20.0f}, {0.25f, 0.7f}, {0.6f, 1.4f}, 14.0f};
  const Builder::TrailLook outside{gradient({kIce, kCyan, kViolet, kMagenta}),
                                   {7, 6, 5, 4, 3, 2, 1, 0},
                                   {10.0f, 38.0f},
                                   {0.35f, 0.9f},
                                   {0.6f, 1.4f},
                                   12.0f};
  // The order matters: the preset controller below picks its four trails from this array by index,
  // so an entry moved here must be moved there too.
  KochTrail* trails[] = {
      b.trail(
          "TrailBendedJump", rigObject,
          kochFigure(G::XAxis, G::Hexagon, 10.5f, kochBumpCurve(), {{true, 1.0f}, {true, 1.0f}}, 0),
          jump),
      b.trail("TrailAround", rigObject,
              kochFigure(G::XAxis, G::Octagon, 15.0f, doubleWaveCurve(), {{true, 0.9f}}, 6),
              around),
      b.trail("TrailFractalInside", rigObject,
              kochFigure(G::XAxis, G::Triangle, 6.5f, kochBumpCurve(),
                         {{false, 1.0f}, {true, 0.8f}, {true, 0.6f}}, 0),
              inside),
      b.trail("TrailBendedJumpOutside", rigObject,
              kochFigure(G::XAxis, G::Octagon, 17.0f, kochBumpCurve(0.22f), {{true, 1.0f}}, 0),
              outside)};
  for (KochTrail* t : trails) v.kochTrails.push_back(t);

  // Eight spheres round the figures, one per band, low notes at the top.
  SceneObject* group = b.node("Spheres", set);
  // One mesh is shared by the whole ring of balls.
  const MeshRef ball = Mesh::sphere(20, 14);
  for (int i = 0; i < kCoarseBands; ++i) {
    // Sine gives x and cosine gives y, so the angle runs from the top towards +x. Ball 0 at 22.5
    // degrees sits at about (7.3, 17.6) and ball 1 at 67.5 degrees at about (17.6, 7.3). The half
    // step of 22.5 degrees leaves no ball exactly on an axis.
    const float a = glm::radians(45.0f * float(i) + 22.5f);
    b.mesh("Sphere", group, ball, {std::sin(a) * 19.0f, std::cos(a) * 19.0f, 0.0f}, 1.4f, nullptr);
  }
  v.spheres = b.spheres(group, gradient({kCyan, kViolet, kMagenta, kAmber}), 3.0f, 0.35f);

  // The controller gets finished objects only, so it is filled in last. It is handed the trails'
  // scene objects, while parts keeps the KochTrail components.
  auto* presets = b.node("Presets", set)->add<PresetKochController>();
  presets->_spheresOnAmplitude = v.spheres;
  presets->_rotateCam = v.rig;
  presets->_innerLines = inner;
  presets->_outterlines = outer;
  presets->_trailbendedjump = &trails[0]->object();
  presets->_trailaround = &trails[1]->object();
  presets->_trailfractalinside = &trails[2]->object();
  presets->_trailbendedjumpOutside = &trails[3]->object();
  v.kochPresets = presets;
}

// --- the Koch box: six Koch squares on the faces of a cube, trails round them, corner
// spheres; it spins steadily and tumbles with the loudness

void buildKochBoxSet(Builder& b, SceneObject* set, Camera* mainCamera, ScreenParts& parts) {
  VisualSetParts& v = parts.visualSets;
  constexpr float h = 7.0f;  // half the cube's side
  // Three nested nodes keep the motions apart: a fixed lean of 24 degrees, the orbit component's
  // turning inside it, and the tumble driven by audio innermost. Whatever hangs under Tumble gets
  // all three combined.
  SceneObject* tilt = b.node("Tilt", set, glm::vec3(0.0f), {24.0f, 0.0f, 0.0f});
  SceneObject* spin = b.node("Spin", tilt);
  auto* orbit = spin->add<RotateAndlook>();
  orbit->target = tilt;
  orbit->speedMod = 0.8f;
  orbit->mainCamera = mainCamera;
  v.cameraOrbit = orbit;
  SceneObject* tumbleObject = b.node("Tumble", spin);
  // It has to be created before Faces, Trails and Corners, which are added to the same parent
  // further down; otherwise one of them would be the first child.
  b.node("Centre", tumbleObject);  // the tumble's first child: it keeps facing the centre
  auto* tumble = tumbleObject->add<RotateCam>();
  tumble->_audioPeer = b.peer;
  tumble->_rotateAxis = {1.0f, 0.0f, 1.0f};

  // One side of the cube: the orientation of its figure, its centre, and the colour and bands that
  // its line and its trail have in common.
  struct Face {
    const char* name;
    G::_axis axis;
    glm::vec3 at;
    glm::vec4 color;
    std::vector<int> bands;
    int colorBand;
  };
  // The orientation goes with the direction in which the face is pushed out: XAxis for the faces
  // at -z and +z, YAxis for those at -x and +x, ZAxis for those at -y and +y. Opposite faces share
  // an axis and differ in the sign of h.
  const Face faces[] = {{"Front", G::XAxis, {0, 0, -h}, glm::vec4(kCyan, 1), {0, 1, 2, 3}, 1},
                        {"Back", G::XAxis, {0, 0, h}, glm::vec4(kViolet, 1), {4, 5, 6, 7}, 5},
                        {"Right", G::YAxis, {h, 0, 0}, glm::vec4(kAmber, 1), {1, 3, 5, 7}, 3},
                        {"Left", G::YAxis, {-h, 0, 0}, glm::vec4(kMagenta, 1), {0, 2, 4, 6}, 2},
                        {"Top", G::ZAxis, {0, h, 0}, glm::vec4(kIce, 1), {2, 3, 4, 5}, 4},
                        {"Bottom", G::ZAxis, {0, -h, 0}, {0.4f, 0.5f, 1.0f, 1}, {6, 7, 0, 1}, 0}};
  SceneObject* faceGroup = b.node("Faces", tumbleObject);
  SceneObject* trailGroup = b.node("Trails", tumbleObject);
  // The distance from a face's centre to its corners. With h = 7 this is about 9.9, so the
  // squares' corners meet at the corners of the cube, where the balls sit.
  const float corner = h * std::sqrt(2.0f);
  // A face gets a line and a trail built from the same figure settings at the same place, so the
  // trail runs along the line. Change the two kochFigure calls together or they drift apart.
  // Unlike in the Koch lines set, neither is listed in parts, so kochLines and kochTrails hold
  // only that other set's figures.
  for (const Face& f : faces) {
    KochLineLook look;
    look.name = f.name;
    look.generator =
        kochFigure(f.axis, G::Square, corner, kochBumpCurve(), {{true, 1.0f}, {false, 0.5f}}, 0);
    look.sideBands = f.bands;
    look.color = f.color;
    look.colorBand = f.colorBand;
    look.emission = 2.0f;
    look.width = 0.09f;
    look.position = f.at;
    b.line(look, faceGroup);
    // The gradient takes plain RGB, so the alpha of the face colour is dropped.
    const glm::vec3 c(f.color);
    b.trail(
        f.name, trailGroup,
        kochFigure(f.axis, G::Square, corner, kochBumpCurve(), {{true, 1.0f}, {false, 0.5f}}, 0),
        {gradient({c, kIce}), f.bands, {7.0f, 24.0f}, {0.25f, 0.7f}, {0.6f, 1.3f}, 10.0f}, f.at);
  }
  SceneObject* corners = b.node("Corners", tumbleObject);
  const MeshRef ball = Mesh::sphere(20, 14);
  for (int i = 0; i < 8; ++i) {
    // The three bits of i choose the sign on x, y and z, which visits each corner once. For
    // example i = 5 has bits 0 and 2 set and gives (7, -7, 7).
    const glm::vec3 at{(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h};
    b.mesh("Corner", corners, ball, at, 1.1f, nullptr);
  }
  auto* cornerSpheres =
      b.spheres(corners, gradient({kCyan, kViolet, kMagenta, kAmber}), 3.5f, 0.3f);

  // The controller gets the groups and not the single faces, so a preset can address lines, trails
  // and corner balls as wholes.
  auto* presets = b.node("Presets", set)->add<KochBoxPreset>();
  presets->_faces = faceGroup;
  presets->_trails = trailGroup;
  presets->_corners = cornerSpheres;
  presets->_tumble = tumble;
  presets->_tumbleSpeed = {14.0f, 0.0f, 9.0f};
  v.boxPresets = presets;
}

// --- the tangent circles: four prepared rings

void buildCirclesSet(Builder& b, SceneObject* set, ScreenParts& parts) {
  VisualSetParts& v = parts.visualSets;
  // A ring's copies keep their template's world placement, so each template carries its
  // ring's tilt.
  auto circleTemplate = [&](const char* name, MeshRef m, glm::vec3 euler) {
    // Templates are made under the shared templates root, which buildVisualSets has switched off,
    // so they do not appear themselves. The layer is set here, on the template's drawable.
    SceneObject* o = b.rt.createObject(name, b.templates);
    o->setLocalEulerDegrees(euler);
    auto* d = o->add<MeshDrawable>();
    d->setMesh(std::move(m));
    d->setLayer(b.layer);
    return o;
  };
  // One row of the table below. The tilt is written twice in a row, once for the template and once
  // as euler for the ring object, and the two must stay equal.
  struct Ring {
    const char* name;
    SceneObject* prefab;
    glm::vec3 euler;
    glm::vec3 at;
    int amount;
    float outer;
    float inner;
    Gradient colors;
    bool emissionBuffer;
    bool rotateBuffer;
    float rotateSpeed;
    bool scaleY;
    float threshold;
    float glow;
  };
  // Face-on rings turn their +y towards the camera; the columns lean back to show their height.
  Ring rings[] = {{"Discs",
                   circleTemplate("Disc", Mesh::disc(40), {-90, 0, 0}),
                   {-90, 0, 0},
                   {0, 0, 0},
                   36,
                   16.0f,
                   6.0f,
                   gradient({kCyan, kViolet, kMagenta, kAmber, kCyan}),
                   true,
                   false,
                   40.0f,
                   false,
                   0.12f,
                   // Up to 36 discs overlap at each point, each lit by its band: more glow
                   // than this burns half the ring white.
                   0.9f},
                  {"Columns",
                   circleTemplate("Column", Mesh::cylinder(24), {-28, 0, 0}),
                   {-28, 0, 0},
                   {0, -5.0f, 0},
                   64,
                   17.0f,
                   11.0f,
                   gradient({kViolet, kCyan, kIce, kAmber, kMagenta, kViolet}),
                   true,
                   false,
                   25.0f,
                   true,
                   0.05f,
                   1.3f},
                  {"Spheres",
                   circleTemplate("Ball", Mesh::sphere(20, 14), {-90, 0, 0}),
                   {-90, 0, 0},
                   {0, 0, 0},
                   24,
                   16.0f,
                   8.5f,
                   gradient({kAmber, kMagenta, kViolet, kAmber}),
                   false,
                   true,
                   30.0f,
                   false,
                   0.1f,
                   2.2f},
                  {"Rings",
                   circleTemplate("Ring", Mesh::ring(0.78f, 48), {-90, 0, 0}),
                   {-90, 0, 0},
                   {0, 0, 0},
                   48,
                   17.0f,
                   10.5f,
                   gradient({kIce, kCyan, kViolet, kIce}),
                   true,
                   true,
                   20.0f,
                   false,
                   0.08f,
                   1.3f}};
  auto* select = set->add<PresetSelect>();
  // The count of four is also written in presetCount and in the circle preset panel, so adding a
  // ring means changing all of them.
  for (std::size_t i = 0; i < 4; ++i) {
    const Ring& r = rings[i];
    SceneObject* o = b.node(r.name, set, r.at, r.euler);
    auto* t = o->add<TangentCircles>();
    // A ring refers to its template by pointer, so the templates have to live as long as the rings
    // may still copy them.
    t->_circlePrefab = r.prefab;
    t->_innerCircleRadius = r.inner;
    t->_outerCircleRadius = r.outer;
    t->_circleAmount = r.amount;
    t->_distOuterTangent = 0.15f;
    t->_movementSmooth = 0.08f;
    t->_radiusChangeSpeed = 1.0f;
    // The tangent circles have their own analysis component; the other sets use b.peer.
    t->_audioPeer = b.peerTan;
    t->_materialBase = Material::create("CircleBase");
    t->_gradient = r.colors;
    t->_thresholdEmission = r.threshold;
    t->_emissionMultiplier = r.glow;
    t->_emissionBuffer = r.emissionBuffer;
    t->_rotateBuffer = r.rotateBuffer;
    t->_rotateSpeed = r.rotateSpeed;
    t->_scaleYOnAudio = r.scaleY;
    t->_scaleBuffer = true;
    t->_thresholdScale = 0.02f;
    t->_scaleStart = 0.3f;
    t->_scaleMinMax = {0.2f, 8.0f};
    // Only the first ring starts on. From then on PresetSelect works on the objects stored in its
    // slots, which follow the order of the table.
    o->setActive(i == 0);
    select->_preset[i] = o;
    v.tangentCircles.push_back(t);
  }
  v.circlePresets = select;
}

// --- the rays: a burst of spokes from a swelling core

void buildRaysSet(Builder& b, SceneObject* set, ScreenParts& parts) {
  auto* rays = set->add<SpectrumRays>();
  rays->_audioPeer = b.peer;
  rays->_rayCount = 64;
  rays->_innerRadius = 2.6f;
  rays->_lengthMinMax = {2.0f, 15.5f};
  rays->_widthMinMax = {0.1f, 0.45f};
  rays->_emissionMultiplier = 3.2f;
  rays->_rotateSpeed = 24.0f;
  rays->_gradient = gradient({kCyan, kViolet, kMagenta, kAmber, kIce});
  rays->_layer = b.layer;
  // The mesh helper returns the drawable, but the rays want the object that carries it, hence the
  // step through object().
  rays->_core = &b.mesh("Core", set, Mesh::sphere(28, 20), glm::vec3(0.0f), 2.0f,
                        Material::create("CoreGlow"))
                     ->object();
  rays->_coreSize = 3.4f;
  rays->_coreColor = glm::vec4(kIce, 1.0f);
  parts.visualSets.rayBurst = rays;
}

// --- the switcher and its panels

struct SetOperations {
  // Handles to the registered operations, kept only between registerTargets and buildPanels so
  // that the buttons run the same operations as the control interface. These first two rows take
  // no argument.
  ControlOperationRef<> showBox, showLines, showCircles, showRays, showNothing;
  ControlOperationRef<> hideSets, showSets, hideControl, showControl;
  // These take the preset number, which a button supplies as a fixed value when it is bound.
  ControlOperationRef<int> kochPreset, circlePreset, boxPreset, rayPreset;
};

// Call this after all the sets and the manager exist, since the component pointers are copied out
// of v at this moment. The lambdas capture those pointers and never v itself, because v is part of
// a record that moves. The target and operation names are what outside callers use, so they keep
// their odd spellings.
SetOperations registerTargets(ControlRegistry& registry, VisualSetParts& v) {
  SetOperations ops;
  SpectrumManager* m = v.manager;
  ControlTarget& t = registry.addTarget("SpectrumManager");
  ops.showBox = t.addOperation("ShowKotchBox", [m] { m->ShowKotchBox(); });
  ops.showLines = t.addOperation("ShowLines", [m] { m->ShowLines(); });
  ops.showCircles = t.addOperation("Circles", [m] { m->Circles(); });
  ops.showRays = t.addOperation("ShowRay", [m] { m->ShowRay(); });
  ops.showNothing = t.addOperation("IceL", [m] { m->IceL(); });
  ops.hideSets = t.addOperation("HideSpectrums", [m] { m->HideSpectrums(); });
  ops.showSets = t.addOperation("showSpecs", [m] { m->showSpecs(); });
  ops.hideControl = t.addOperation("HideSpectrumControl", [m] { m->HideSpectrumControl(); });
  ops.showControl = t.addOperation("ShowSPectrumControl", [m] { m->ShowSPectrumControl(); });
  // A copy of the set pointers: the screen's parts are handed back by value and move.
  t.addField("shown", [sets = v] { return std::string(visualSetName(shownVisualSet(sets))); });

  PresetKochController* k = v.kochPresets;
  ControlTarget& koch = registry.addTarget("PresetKochController");
  ops.kochPreset = koch.addOperation("ChangePeset", [k](int preset) { k->ChangePeset(preset); });
  // Local copies, so that the lambdas below hold the components and not a reference to v.
  RotateAround* rig = v.rig;
  SpheresOnAmplitude* spheres = v.spheres;
  koch.addField("rigAxis", [rig] { return rig->_rotateAxis; }).addField("spheresState", [spheres] {
    return static_cast<int>(spheres->state);
  });
  PresetSelect* c = v.circlePresets;
  ops.circlePreset =
      registry.addTarget("PresetSelect").addOperation("ChangeTanCircles", [c](int preset) {
        c->ChangeTanCircles(preset);
      });
  KochBoxPreset* b = v.boxPresets;
  ControlTarget& box = registry.addTarget("KochBoxPreset");
  ops.boxPreset =
      box.addOperation("ChangeBoxPreset", [b](int preset) { b->ChangeBoxPreset(preset); });
  box.addField("preset", [b] { return b->preset(); });
  SpectrumRays* r = v.rayBurst;
  ControlTarget& rays = registry.addTarget("SpectrumRays");
  ops.rayPreset =
      rays.addOperation("ChangeRayPreset", [r](int preset) { r->ChangeRayPreset(preset); });
  rays.addField("preset", [r] { return static_cast<int>(r->layout()); });
  return ops;
}

// Gives the switcher the objects it works on and builds the buttons that drive it. The handles in
// ops are passed to the bindings, so registerTargets has to run first.
void buildPanels(Runtime& rt, ControlRegistry& registry, SceneObject* control, SceneObject* canvas,
                 VisualSetParts& v, const SetOperations& ops) {
  SpectrumManager* m = v.manager;
  m->kotchBox = v.kochBox;
  m->kotchLines = v.kochLines;
  m->circles = v.circles;
  m->Rays = v.rays;

  VisualSetButtons& b = v.buttons;
  b.control = control;
  m->specChangeCanvas = b.choice = rt.createObject("SetChoice", control);
  // The table points at the handles in ops, which live in the caller for the whole loop. Its order
  // is the order in which the buttons are created.
  const std::tuple<VisualSet, const char*, const char*, const ControlOperationRef<>*> sets[] = {
      {VisualSet::KochBox, "KochBox", "Koch box", &ops.showBox},
      {VisualSet::KochLines, "KochLines", "Koch lines", &ops.showLines},
      {VisualSet::Circles, "Circles", "Tangent circles", &ops.showCircles},
      {VisualSet::Rays, "Rays", "Rays", &ops.showRays},
      {VisualSet::Nothing, "Nothing", "Nothing", &ops.showNothing}};
  for (const auto& [set, name, caption, op] : sets) {
    // Stored by enum value, not by position in the table, so b.sets can be looked up with a
    // VisualSet even if the rows are reordered.
    Button* button = b.sets[static_cast<std::size_t>(set)] =
        addButton(rt, m->specChangeCanvas, name, caption);
    registry.bind(*button, *op);
  }
  b.closeChoice = addButton(rt, m->specChangeCanvas, "Close", "Hide sets");
  registry.bind(*b.closeChoice, ops.hideSets);
  b.showSets = addButton(rt, control, "ShowSets", "Sets");
  registry.bind(*b.showSets, ops.showSets);
  b.hide = addButton(rt, control, "Hide", "Hide");
  registry.bind(*b.hide, ops.hideControl);

  // Makes a panel of buttons numbered from 1 to count, each bound to the same operation with its
  // own number: button "3" of the trail panel calls ChangePeset(3). The numbers start at 1 to
  // agree with the range applyVisualPreset accepts.
  auto panel = [&](const char* name, const ControlOperationRef<int>& op, int count, bool on) {
    SceneObject* p = rt.createObject(name, control);
    for (int i = 1; i <= count; ++i) {
      const std::string n = std::to_string(i);
      registry.bind(*addButton(rt, p, ("Preset" + n).c_str(), n.c_str()), op, i);
    }
    p->setActive(on);
    return p;
  };
  // The counts must agree with presetCount. Only the trail panel starts on, matching the Koch
  // lines as the starting set. The entry for Nothing is left null, so readers of this array have
  // to check for it.
  auto& presets = b.presetPanels;
  m->trailPreset = presets[static_cast<std::size_t>(VisualSet::KochLines)] =
      panel("TrailPreset", ops.kochPreset, 8, true);
  m->circlePreset = presets[static_cast<std::size_t>(VisualSet::Circles)] =
      panel("CirclePreset", ops.circlePreset, 4, false);
  m->BoxPreset = presets[static_cast<std::size_t>(VisualSet::KochBox)] =
      panel("BoxPreset", ops.boxPreset, 3, false);
  m->rayPreset = presets[static_cast<std::size_t>(VisualSet::Rays)] =
      panel("RayPreset", ops.rayPreset, 3, false);
  // An empty object without buttons or an entry in presetPanels; it only fills the switcher's
  // field.
  m->AtomicPreset = addHidden(rt, control, "AtomicPreset");

  // This button sits on the canvas and not in the control panel, because it has to be visible
  // while that panel is hidden. It starts off, as the panel starts on.
  Button* back = b.show = addButton(rt, canvas, "SpectrumButton", "Visuals");
  back->object().setActive(false);
  m->specButton = &back->object();
  registry.bind(*back, ops.showControl);
}

}  // namespace

// These names are also what the control field "shown" reports and what visualSetFromName accepts.
// Nothing, like a value outside the enum, falls through to "none".
const char* visualSetName(VisualSet set) {
  switch (set) {
    case VisualSet::KochBox:
      return "box";
    case VisualSet::KochLines:
      return "lines";
    case VisualSet::Circles:
      return "circles";
    case VisualSet::Rays:
      return "rays";
    case VisualSet::Nothing:
      break;
  }
  return "none";
}

// Compares with visualSetName, so the two stay inverse without a second list of names. The match
// is exact, including case: "none" gives Nothing, while an unknown name such as "Box" gives
// nullopt.
std::optional<VisualSet> visualSetFromName(const std::string& name) {
  for (VisualSet s : {VisualSet::KochBox, VisualSet::KochLines, VisualSet::Circles, VisualSet::Rays,
                      VisualSet::Nothing})
    if (name == visualSetName(s)) return s;
  return std::nullopt;
}

// Keep these in step with the button counts in buildPanels; applyVisualPreset uses them as the
// upper limit.
int presetCount(VisualSet set) {
  switch (set) {
    case VisualSet::KochBox:
      return 3;
    case VisualSet::KochLines:
      return 8;
    case VisualSet::Circles:
      return 4;
    case VisualSet::Rays:
      return 3;
    case VisualSet::Nothing:
      break;
  }
  return 0;
}

namespace {

// How far each set reaches from the origin at its widest (its figures turned and swollen by
// loud music, their glow included), in world units, measured on frames of each set at 16:9,
// 4:3, 1:1 and 9:16: both cameras keep that sphere in the picture at every shape, so no set
// runs off a portrait or a square frame.
float setReach(VisualSet set) {
  // Nothing yields 0, which is passed on to the cameras like the other values. A new set needs its
  // own measured value here, or it would be framed with a radius of 0.
  switch (set) {
    case VisualSet::KochLines:
      return 12.0f;
    case VisualSet::KochBox:
      return 16.0f;
    case VisualSet::Circles:
      return 20.0f;
    case VisualSet::Rays:
      return 13.0f;
    case VisualSet::Nothing:
      break;
  }
  return 0.0f;
}

// Fits both cameras (the main one, and the Koch box camera the visualizer tab records) to the
// set on show, each frame after the sets have moved: the switcher is worked from buttons, the
// control interface and renders alike. The cameras' own motion goes on around the fit.
class SetFraming : public Component {
 public:
  // The screen's parts are handed around by value: the set objects are kept, not the record.
  SetFraming(const VisualSetParts& sets, Camera* main, Camera* box) : cameras_{main, box} {
    // Only the four set roots are copied, since shownVisualSet reads no other members. They must
    // already be assigned when this component is added, because later changes to the original
    // record do not reach this copy.
    sets_.kochBox = sets.kochBox;
    sets_.kochLines = sets.kochLines;
    sets_.circles = sets.circles;
    sets_.rays = sets.rays;
  }
  const char* typeName() const override { return "SetFraming"; }

 protected:
  // Reads the set on show anew each frame, so no caller has to report a switch. Going from the
  // Koch lines to the circles changes the radius from 12 to 20 on the next late frame. A missing
  // camera is skipped.
  void onLateFrame() override {
    const float reach = setReach(shownVisualSet(sets_));
    for (Camera* camera : cameras_)
      if (camera) camera->setFitSphere(glm::vec3(0.0f), reach);
  }

 private:
  VisualSetParts sets_;
  Camera* cameras_[2];
};

}  // namespace

// Looks at each root's own active flag in a fixed order and returns the first that is on. A null
// root counts as off, so a record that was never filled in gives Nothing.
VisualSet shownVisualSet(const VisualSetParts& v) {
  auto on = [](SceneObject* o) { return o && o->ownActive(); };
  if (on(v.kochBox)) return VisualSet::KochBox;
  if (on(v.kochLines)) return VisualSet::KochLines;
  if (on(v.circles)) return VisualSet::Circles;
  if (on(v.rays)) return VisualSet::Rays;
  return VisualSet::Nothing;
}

// Goes through the manager, just as the buttons do, instead of switching the roots directly.
// Without a manager it does nothing.
void showVisualSet(const VisualSetParts& v, VisualSet set) {
  if (!v.manager) return;
  switch (set) {
    case VisualSet::KochBox:
      v.manager->ShowKotchBox();
      break;
    case VisualSet::KochLines:
      v.manager->ShowLines();
      break;
    case VisualSet::Circles:
      v.manager->Circles();
      break;
    case VisualSet::Rays:
      v.manager->ShowRay();
      break;
    case VisualSet::Nothing:
      v.manager->IceL();
      break;
  }
}

// The range check comes first, so a number the set does not have never reaches a component: 5 is
// refused for the circles, which have 4, and any number is refused for Nothing, which has 0. The
// sets must have been built, as the preset components are used without a check. The set need not
// be on show, and this does not switch to it.
bool applyVisualPreset(const VisualSetParts& v, VisualSet set, int preset) {
  if (preset < 1 || preset > presetCount(set)) return false;
  switch (set) {
    case VisualSet::KochBox:
      v.boxPresets->ChangeBoxPreset(preset);
      return true;
    case VisualSet::KochLines:
      v.kochPresets->ChangePeset(preset);
      return true;
    case VisualSet::Circles:
      v.circlePresets->ChangeTanCircles(preset);
      return true;
    case VisualSet::Rays:
      v.rayBurst->ChangeRayPreset(preset);
      return true;
    case VisualSet::Nothing:
      break;
  }
  return false;
}

// The stored number is compared with the known sets instead of being cast, so an unknown value
// leaves the current set alone. Nothing is a stored choice of its own (4) and differs from having
// no entry.
void restoreVisualSet(const VisualSetParts& parts, const KeyValueStore& store) {
  if (!store.has(kVisualSetStoreKey)) return;
  const int stored = store.get(kVisualSetStoreKey);
  for (VisualSet s : {VisualSet::KochBox, VisualSet::KochLines, VisualSet::Circles, VisualSet::Rays,
                      VisualSet::Nothing})
    if (static_cast<int>(s) == stored) showVisualSet(parts, s);
}

// Writes only on a change, so it can be called often without needless writes. The enum's number is
// what is saved, KochBox as 0 up to Nothing as 4; reordering VisualSet would therefore change what
// existing stores mean.
void rememberVisualSet(const VisualSetParts& parts, KeyValueStore& store) {
  const int shown = static_cast<int>(shownVisualSet(parts));
  if (!store.has(kVisualSetStoreKey) || store.get(kVisualSetStoreKey) != shown)
    store.set(kVisualSetStoreKey, shown);
}

// Expects the audio peers and the cameras to be in parts already, since their pointers are copied
// into the components as they are built. The order of the steps below matters, because each one
// reads pointers that an earlier one has set.
void buildVisualSets(Runtime& rt, ControlRegistry& registry, const ScreenConfig& config,
                     SceneObject* visuals, SceneObject* canvas, int layer, ScreenParts& parts) {
  VisualSetParts& v = parts.visualSets;
  SceneObject* templates = rt.createObject("Templates", visuals);
  // Switched off before anything is added, so the prefabs under it stay out of the picture.
  templates->setActive(false);
  SceneObject* trailPrefab = rt.createObject("Trail", templates);
  auto* stroke = trailPrefab->add<TrailStroke>();
  stroke->setLayer(layer);
  stroke->setMinVertexDistance(0.06f);
  // White all along, fading out over each point's life.
  stroke->setColorGradient(Gradient({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}},
                                    {{1.0f, 0.0f}, {0.8f, 0.5f}, {0.0f, 1.0f}}));
  // The values follow the order of Builder's fields. The two neighbouring scene objects have the
  // same type, so swapping them would still compile.
  Builder b{rt, layer, parts.audioPeer, parts.audioPeerTan, templates, trailPrefab};

  // The sets start off; the switcher's set-up turns the Koch lines on.
  v.kochBox = addHidden(rt, visuals, "KochBox");
  v.kochLines = addHidden(rt, visuals, "KochLines");
  v.circles = addHidden(rt, visuals, "Circles");
  v.rays = addHidden(rt, visuals, "Rays");
  buildKochLinesSet(b, config, v.kochLines, parts);
  buildKochBoxSet(b, v.kochBox, parts.mainCamera, parts);
  // Added only once the four set roots are assigned, since SetFraming copies them in its
  // constructor.
  visuals->add<SetFraming>(parts.visualSets, parts.mainCamera, parts.kochBoxCamera);
  buildCirclesSet(b, v.circles, parts);
  buildRaysSet(b, v.rays, parts);

  // The switcher's own object is its control panel; the set-choice and preset panels sit in it.
  SceneObject* control = rt.createObject("Spectrum", canvas);
  // The manager has to be in v before registerTargets runs, because the operations capture its
  // pointer.
  v.manager = control->add<SpectrumManager>();
  const SetOperations ops = registerTargets(registry, v);
  buildPanels(rt, registry, control, canvas, v, ops);
}

}  // namespace orbitone
