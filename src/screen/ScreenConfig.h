#pragma once
// Every configured value of the screen in one place: what a designer would tune.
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
  CameraLook mainCamera{
      .position = {0.0f, 0.0f, -38.0f},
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

}  // namespace orbitone
