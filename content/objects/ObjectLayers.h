#pragma once
// The layers the level objects live on, named on first use (like the stickman's "Stickman").
//   "Props"    movable props: crates, balls, pins
//   "Barrel"   explosive barrels
//   "Shield"   walls that shield what stands behind them from explosions
//   "Hazard"   pistons and other machines
#include "engine/core/Layers.h"

namespace content::objects {

int PropsLayer();
int BarrelLayer();
int ShieldLayer();
int HazardLayer();
// The stickman's limbs.
eng::LayerMask StickmanMask();

}  // namespace content::objects
