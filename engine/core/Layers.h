#pragma once
// The 32 named object layers and masks over them. The physics layer keeps the collision matrix.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace eng {

using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;

namespace Layers {
// Layers 0..7 come named: "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI".
void SetName(int layer, std::string name);
const std::string& Name(int layer);
int NameToLayer(const std::string& name);  // -1 when no layer has the name
LayerMask GetMask(std::initializer_list<const char*> names);
inline bool InMask(LayerMask mask, int layer) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }
inline LayerMask Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
}  // namespace Layers

}  // namespace eng
