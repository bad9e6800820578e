/*
 * The enabled flag of the FireFX marker records that a flame is already out, so counting and dust
 * happen once per flame.
 */
#include "levels/Level10Water.h"

#include "camera_fx/EffectsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "levels/FireSpreadable.h"

namespace sh {

void Level10Water::OnTriggerEnter(eng::Collider& other) {
  for (FireFX* flame : other.gameObject().GetComponentsInChildren<FireFX>()) {
    // Each flame goes out once, even if its limb dips in again.
    if (!flame->enabled()) continue;
    // The object outlives this call by two seconds; with the marker still enabled, another entry
    // would count it again.
    flame->SetEnabled(false);
    eng::GameObject& object = flame->gameObject();
    for (eng::ParticleSystem* ps : object.GetComponentsInChildren<eng::ParticleSystem>()) ps->Stop(false);
    EffectsManager::instance().SummonParticle<DustParticle>(object.transform().position(), eng::Quat::identity());
    eng::Destroy(&object, 2.f);
    ++flamesPutOut_;
  }
}

}  // namespace sh
