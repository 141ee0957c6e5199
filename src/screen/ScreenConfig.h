#pragma once
// Every configured value of the screen in one place: what a designer would tune.
#include <glm/glm.hpp>
#include <string>
#include <vector>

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

struct ScreenConfig {
  // Sound stage. The listener sits at the origin facing +Z; the song's source circles it.
  glm::vec3 listenerPosition{0.0f, 0.0f, 0.0f};
  glm::vec3 orbitCentre{0.0f, 0.0f, 0.0f};
  float orbitRadius = 30.0f;
  float orbitSpeed = 0.5f;  // degrees per frame
  float orbitUpperLimit = 6.0f;
  float orbitLowerLimit = -2.0f;
  float orbitHeightDelay = 4.0f;  // seconds between two height picks
  float spreadWith3d = 1.0f;
  float speakerMaxDistance = 500.0f;

  // Cameras: the main camera frames the Koch figures; the Koch box camera looks from above.
  glm::vec3 visualizerCameraPosition{0.0f, 0.0f, -38.0f};
  float visualizerFieldOfView = 60.0f;
  float visualizerMinHorizontalFieldOfView = 64.0f;
  glm::vec4 visualizerClear{0.01f, 0.01f, 0.03f, 1.0f};
  glm::vec3 mainCameraPosition{0.0f, 12.0f, -22.0f};
  float mainFieldOfView = 60.0f;
  glm::vec4 mainClear{0.02f, 0.02f, 0.04f, 1.0f};

  // Player widgets.
  std::string playSprite = "play";
  std::string pauseSprite = "pause";

  std::vector<KochLineLook> kochLines;
};

// The screen as shipped.
const ScreenConfig& defaultScreenConfig();

}  // namespace orbitone
