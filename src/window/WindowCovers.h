#pragma once
// The songs' covers as pictures the window can draw: each cover the cover library has read is
// uploaded once, as a texture of its own, when it is first drawn; songs of an album share it.
#include <cstdint>
#include <string>
#include <unordered_map>

#include <imgui.h>

namespace orbitone {

class WindowCovers {
 public:
  // Once per frame: takes the covers read since the last frame.
  void frame();
  // The song's cover, or null while it is being looked for or when it has none.
  ImTextureID textureFor(const std::string& songPath);
  // Draws the song's cover in a `side` x `side` box at the cursor, keeping its shape; false
  // (nothing drawn) when there is none.
  bool draw(const std::string& songPath, float side);

 private:
  struct Texture {
    unsigned id = 0;
    int width = 0;
    int height = 0;
  };
  const Texture* upload(const std::string& songPath);
  std::unordered_map<std::uint64_t, Texture> textures_;
};

WindowCovers& windowCovers();

}  // namespace orbitone
