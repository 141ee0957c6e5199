/*
 * Looks up a song's cover in the shared cover library and keeps one GL texture per cover id, made
 * on first request. Both ways of getting a picture go through the same upload step, so a GL
 * context must be current whenever a cover is asked for.
 */
#include "window/WindowCovers.h"

#include <algorithm>

#include "import/CoverLibrary.h"
#include "platform/render/Gl.h"

namespace orbitone {

void WindowCovers::frame() {
  CoverLibrary::shared().collect();
}

// The pointer leads into the map, whose elements stay at their address when it grows.
const WindowCovers::Texture* WindowCovers::upload(const std::string& songPath) {
  const SongCover* cover = CoverLibrary::shared().find(songPath);
  if (!cover || !cover->picture) return nullptr;
  auto [it, added] = textures_.try_emplace(cover->id);
  Texture& texture = it->second;
  if (added) {
    const RgbaPicture& picture = *cover->picture;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are read as tightly packed, whatever alignment was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture.pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    texture = {id, picture.width, picture.height};
  }
  // GL never hands out 0 as a texture name, so 0 marks an entry without a texture.
  return texture.id ? &texture : nullptr;
}

ImTextureID WindowCovers::textureFor(const std::string& songPath) {
  const Texture* texture = upload(songPath);
  return texture ? reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture->id)) : 0;
}

bool WindowCovers::draw(const std::string& songPath, float side) {
  const Texture* texture = upload(songPath);
  if (!texture) return false;
  const float longest = static_cast<float>(std::max(texture->width, texture->height));
  // The longer edge fills the box: with side 100, a 400 x 200 picture becomes 100 x 50 and starts
  // 25 below the cursor.
  const ImVec2 size(side * texture->width / longest, side * texture->height / longest);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  // Drawing through the draw list leaves the cursor where it was, so the caller reserves the
  // space.
  ImGui::GetWindowDrawList()->AddImage(
      reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture->id)),
      ImVec2(at.x + (side - size.x) / 2, at.y + (side - size.y) / 2),
      ImVec2(at.x + (side + size.x) / 2, at.y + (side + size.y) / 2));
  return true;
}

WindowCovers& windowCovers() {
  static WindowCovers covers;
  return covers;
}

}  // namespace orbitone
