/*
 * Starts a fresh particle system for each recorded effect the replay passes going forwards, and
 * destroys it once it has died out. Moved does both, first sweeping finished systems and then
 * scanning the track's events. SetSpeed applies to the systems already shown and is remembered for
 * those started later.
 */
#include "replay/ReplayEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "replay/EffectTrack.h"

namespace sh::replay {
namespace {

// Everything that makes a system look as it does (not its running state).
void CopyLook(const eng::ParticleSystem& from, eng::ParticleSystem& to) {
  // Start size and start speed are not copied here: the source is a pooled system that may have
  // been scaled anew since, so Moved takes them from the event. Looping is forced off so that a
  // shown effect can come to an end.
  to.duration = from.duration;
  to.looping = false;
  to.startLifetime = from.startLifetime;
  to.startRotation = from.startRotation;
  to.angularVelocity = from.angularVelocity;
  to.startColor = from.startColor;
  to.startColor2 = from.startColor2;
  to.randomBetweenColors = from.randomBetweenColors;
  to.gravity = from.gravity;
  to.gravityModifier = from.gravityModifier;
  to.drag = from.drag;
  to.worldSpace = from.worldSpace;
  to.maxParticles = from.maxParticles;
  to.emissionEnabled = from.emissionEnabled;
  to.rateOverTime = from.rateOverTime;
  to.bursts = from.bursts;
  to.emitShape = from.emitShape;
  to.radius = from.radius;
  to.angle = from.angle;
  to.colorOverLifetime = from.colorOverLifetime;
  to.sizeOverLifetime = from.sizeOverLifetime;
  to.look = from.look;
  to.texture = from.texture;
  to.sortingOrder = from.sortingOrder;
}

}  // namespace


void ReplayEffects::Moved(const EffectTrack& track, double from, double to) {
  if (to < from) {
    Clear();
    return;
  }
  // Finished systems go.
  std::erase_if(systems_, [](const eng::Ref<eng::ParticleSystem>& s) {
    eng::ParticleSystem* ps = s.get();
    // Entries whose system is already gone are erased too, with nothing left to destroy.
    if (ps && ps->isAlive()) return false;
    if (ps) eng::Destroy(&ps->gameObject());
    return true;
  });
  for (const EffectEvent& e : track.events()) {
    const auto step = static_cast<double>(e.step);
    // Open at `from` and closed at `to`, so consecutive moves start each effect once: 10 to 12
    // starts steps 11 and 12, and the next move from 12 does not start 12 again.
    if (step <= from || step > to) continue;
    const eng::ParticleSystem* look = e.look.get();
    // The look is read from the live pooled system; if that is gone, the effect is skipped.
    if (!look) continue;
    eng::GameObject& o = eng::CreateObject("Replay Effect");
    o.transform().SetPositionAndRotation(e.position, e.rotation);
    auto& ps = o.AddComponent<eng::ParticleSystem>();
    CopyLook(*look, ps);
    ps.startSize = e.startSize;
    ps.startSpeed = e.startSpeed;
    ps.useUnscaledTime = true;
    ps.simulationSpeed = speed_;
    ps.Play();
    systems_.emplace_back(&ps);
    ++started_;
  }
}

void ReplayEffects::SetSpeed(float speed) {
  // A negative speed counts as 0, since effects are not played backwards.
  speed_ = std::max(0.f, speed);
  for (auto& s : systems_)
    if (eng::ParticleSystem* ps = s.get()) ps->simulationSpeed = speed_;
}

void ReplayEffects::Clear() {
  for (auto& s : systems_)
    if (eng::ParticleSystem* ps = s.get()) eng::Destroy(&ps->gameObject());
  systems_.clear();
}

}  // namespace sh::replay
