#pragma once
// Keeping the ground in view. A follow frames its target closely; high above the ground that
// frame shows only sky, and the player loses both the height and the distance still to go. The
// follow camera therefore lowers its view (and widens it where lowering is not enough) while the
// ground under the target would fall below a line in the lower part of the frame:
//  - the ground line stays at `groundFraction` of the frame's height from its bottom;
//  - at least `topFraction` of the frame stays above the target (or the room the follow's own
//    frame left, if that was less);
//  - only when the height between ground and target needs more than the band between those two
//    does the half-height grow, to `maxSize` at most; higher still, the ground leaves the frame.
// Where the follow's frame shows the ground high enough already, nothing changes.
#include "engine/core/Layers.h"

namespace sh {

struct GroundFraming {
  bool enabled = true;
  // What counts as ground under the target: the solid colliders of these layers and the water
  // volumes (the "Water" layer's triggers).
  eng::LayerMask groundMask = eng::Layers::Bit(0) | eng::Layers::Bit(4);
  float probeDistance = 300;
  float groundFraction = 0.1f;
  float topFraction = 0.18f;
  float maxSize = 22;
  // How fast the view follows a change of the widening, per second of game time.
  float smoothing = 8;
};

// A vertical framing: the centre's height and the orthographic half-height.
struct VerticalFraming {
  float centerY = 0;
  float size = 10;
};

// `base` widened for a target at `targetY` above ground at `groundY` (see above). Continuous in
// every input: at the height where widening starts, the result is `base` itself.
VerticalFraming FrameWithGround(VerticalFraming base, float targetY, float groundY, const GroundFraming& settings);

}  // namespace sh
