#pragma once
// The screen's configured values: what a designer would tune. The shell's are in ShellConfig;
// the visual sets' looks are built from the curves and the palette declared here.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "spatial/Sorround.h"
#include "visuals/KochGenerator.h"

namespace orbitone {

struct KochLineLook {
  std::string name;
  KochGenerator::Settings generator;
  std::vector<int> sideBands;  // one 8-band index per side of the polygon
  glm::vec4 color{1.0f};
  bool colorOnAudio = true;
  int colorBand = 0;
  float emission = 2.0f;
  bool useBufferOnColor = true;
  float width = 0.08f;
  glm::vec3 position{0.0f};
  glm::vec3 eulerDegrees{0.0f};
};

struct CameraLook {
  glm::vec3 position{0.0f};  // looking at the origin
  float fieldOfView = 60.0f;
  glm::vec4 clear{0.0f, 0.0f, 0.0f, 1.0f};
  float minHorizontalFieldOfView = 0.0f;  // degrees; a tall picture widens to keep this across
};

// Each value reaches its component through the component's constructor or settings, so no
// set-up step can replace it.
struct ScreenConfig {
  // Sound stage. The listener sits at the origin facing +Z; the song's source circles it.
  glm::vec3 listenerPosition{0.0f, 0.0f, 0.0f};
  glm::vec3 orbitCentre{0.0f, 0.0f, 0.0f};
  Sorround::Settings orbit{.speed = 0.5f,  // degrees per frame; also the 3D toggle's pace
                           .axis = {0.0f, 1.0f, 0.0f},
                           .radius = 30.0f,
                           .upperLimit = 6.0f,
                           .lowerLimit = -2.0f,
                           .delay = 4.0f};  // seconds between two height picks
  // The song's spread with 3D on (a point) and off (all around); the spread slider starts at
  // the first.
  float spreadWith3d = 1.0f;
  float spreadWithout3d = 360.0f;
  float speakerMaxDistance = 500.0f;

  // Cameras: the main camera frames the Koch figures (what recordings capture); the Koch box
  // camera looks from above.
  CameraLook mainCamera{.position = {0.0f, 0.0f, -38.0f},
                        .fieldOfView = 60.0f,
                        .clear = {0.01f, 0.01f, 0.03f, 1.0f},
                        .minHorizontalFieldOfView = 64.0f};
  CameraLook kochBoxCamera{.position = {0.0f, 12.0f, -22.0f},
                           .fieldOfView = 60.0f,
                           .clear = {0.02f, 0.02f, 0.04f, 1.0f}};

  // Player widgets.
  std::string playSprite = "play";
  std::string pauseSprite = "pause";

  std::vector<KochLineLook> kochLines;
};

// The screen as shipped.
const ScreenConfig& defaultScreenConfig();

// The pieces the shipped looks are made of, shared by the Koch lines above and the visual sets.
// The palette of the window: cyan, violet, amber, with a magenta and a white-blue between.
struct ScreenPalette {
  static constexpr glm::vec3 cyan{0.22f, 0.82f, 1.0f};
  static constexpr glm::vec3 violet{0.71f, 0.36f, 1.0f};
  static constexpr glm::vec3 amber{1.0f, 0.70f, 0.25f};
  static constexpr glm::vec3 magenta{1.0f, 0.25f, 0.65f};
  static constexpr glm::vec3 ice{0.75f, 0.9f, 1.0f};
};
// The classic Koch bump: flat thirds either side of a tooth `height` high; equilateral without
// a height.
Curve kochBumpCurve(float height);
Curve kochBumpCurve();
// A softer double wave that reads well at low generations.
Curve doubleWaveCurve();
// A figure of `shape` in the plane `axis` names, `size` across; Bezier smoothing with that many
// vertices a segment when `bezierVertices` is above 0.
KochGenerator::Settings kochFigure(KochGenerator::_axis axis, KochGenerator::_initiator shape,
                                   float size, Curve curve,
                                   std::vector<KochGenerator::StartGen> steps,
                                   int bezierVertices = 0);

}  // namespace orbitone
