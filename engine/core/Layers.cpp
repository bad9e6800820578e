#include "engine/core/Layers.h"

#include <array>

namespace eng::Layers {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}
}  // namespace
void SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::move(name);
}
const std::string& Name(int layer) {
  static const std::string empty;
  return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : empty;
}
int NameToLayer(const std::string& name) {
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}
LayerMask GetMask(std::initializer_list<const char*> names) {
  LayerMask m = 0;
  for (const char* n : names) m |= Bit(NameToLayer(n));
  return m;
}
}  // namespace eng::Layers
