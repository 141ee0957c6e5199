#pragma once
// Base of every component a camera draws. Each carries the layer (0..31) its object is drawn on;
// a camera draws it when that layer's bit is in the camera's culling mask.
#include <cstdint>

#include "platform/core/Component.h"

namespace orbitone {

class Drawable : public Component {
 public:
  static constexpr int kDefaultLayer = 0;

  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
  std::uint32_t layerBit() const { return 1u << static_cast<unsigned>(layer_); }

 protected:
  Drawable() { countAsDrawn(); }
  void copyDrawableSettingsTo(Drawable& other) const { other.layer_ = layer_; }

 private:
  int layer_ = kDefaultLayer;
};

}  // namespace orbitone
