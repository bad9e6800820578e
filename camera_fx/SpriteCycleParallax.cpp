/*
 * Turns the target's x into the strip's scroll position and its y into the strip's local height,
 * each scaled by its factor. Without a target set, Start falls back to the main camera.
 */
#include "camera_fx/SpriteCycleParallax.h"

#include "camera_fx/SpriteCycle.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace sh {

void SpriteCycleParallax::Awake() { spriteCicle = GetComponent<SpriteCycle>(); }

void SpriteCycleParallax::Start() {
  if (target) return;
  if (eng::Camera* main = eng::Camera::main()) target = &main->gameObject();
}

void SpriteCycleParallax::Update() {
  if (!target || !spriteCicle) return;
  const eng::Vec3 t = target->transform().position();
  spriteCicle->SetPosition(t.x * factor.x);
  const eng::Vec3 p = transform().localPosition();
  transform().SetLocalPosition({p.x, t.y * factor.y, p.z});
}

}  // namespace sh
