#include "camera_fx/CameraFollowFraming.h"

#include <algorithm>

namespace sh {

VerticalFraming FrameWithGround(VerticalFraming base, float targetY, float groundY, const GroundFraming& settings) {
  if (!(base.size > 0) || !(targetY > groundY)) return base;
  const float g = std::clamp(settings.groundFraction, 0.f, 0.45f);
  const float top = base.centerY + base.size;
  // The ground already shows high enough.
  if (groundY >= base.centerY - base.size + 2 * g * base.size) return base;
  // The room kept above the target, as a part of the frame: never more than the follow's own
  // frame leaves, so that the framing starts from that frame without a jump.
  const float t = std::clamp(std::min(settings.topFraction, (top - targetY) / (2 * base.size)), 0.f, 0.45f);
  // Lowered with the ground line on g while the target keeps its room; wider only where the
  // height between them needs more than the frame's band between the two.
  const float band = 2 * (1 - g - t);
  const float size = std::clamp((targetY - groundY) / band, base.size, std::max(base.size, settings.maxSize));
  // The highest centre that shows the ground on its line; too high for the widest view, the
  // target keeps its room and the ground goes.
  const float centre = std::max(groundY + size * (1 - 2 * g), targetY + size * (2 * t - 1));
  return {centre, size};
}

}  // namespace sh
