/*
 * Keeps the 32 layer names separately for each engine and turns names into indices and masks. A
 * rename lasts until the next engine starts.
 */
#include "engine/core/Layers.h"

#include <array>

#include "engine/core/EngineLocal.h"

namespace eng::Layers {
namespace {
struct LayerNames {
  std::array<std::string, 32> names;
  LayerNames() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
  }
};
std::array<std::string, 32>& Names() { return EngineLocal<LayerNames>().names; }
}  // namespace
void SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::move(name);
}
const std::string& Name(int layer) {
  // Gives the returned reference something lasting to point to when the index is out of range.
  static const std::string empty;
  return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : empty;
}
int NameToLayer(const std::string& name) {
  // Otherwise an empty name would match the first unnamed slot, 3.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}
LayerMask GetMask(std::initializer_list<const char*> names) {
  LayerMask m = 0;
  // An unknown name gives -1, for which Bit is 0, so it adds nothing. "Water" and "UI" give 16 |
  // 32 = 48.
  for (const char* n : names) m |= Bit(NameToLayer(n));
  return m;
}
}  // namespace eng::Layers
