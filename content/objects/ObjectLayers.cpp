#include "content/objects/ObjectLayers.h"

#include <string>

#include "content/stickman/StickmanPrefab.h"
#include "engine/core/Log.h"

namespace content::objects {
namespace {

// The layer of that name; a new one takes the first unnamed layer from `preferred` on.
int NamedLayer(const char* name, int preferred) {
  int layer = eng::Layers::NameToLayer(name);
  if (layer >= 0) return layer;
  for (int l = preferred; l < 32; ++l)
    if (eng::Layers::Name(l).empty()) {
      eng::Layers::SetName(l, name);
      return l;
    }
  eng::LogError("No free layer for \"", name, "\"; it shares the default layer");
  return 0;
}

}  // namespace

int PropsLayer() { return NamedLayer("Props", 11); }
int BarrelLayer() { return NamedLayer("Barrel", 12); }
int ShieldLayer() { return NamedLayer("Shield", 13); }
int HazardLayer() { return NamedLayer("Hazard", 14); }
eng::LayerMask StickmanMask() { return eng::Layers::Bit(sh::StickmanLayer()); }

}  // namespace content::objects
