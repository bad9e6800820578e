/*
 * Turns the running summon counts of the effects manager into timed events. After each step the
 * watcher compares every effect's count with the one it remembers, and for a rise looks up the
 * youngest particles of that kind and hands their placement and scaled settings to the track. The
 * track keeps events in the order they were added, up to its reserved capacity.
 */
#include "replay/EffectTrack.h"

#include <algorithm>
#include <typeinfo>

#include "camera_fx/EffectsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace sh::replay {

void EffectTrack::Add(const EffectEvent& e) {
  if (events_.size() < events_.capacity()) {
    events_.push_back(e);
    return;
  }
  if (dropped_++ == 0) eng::LogWarning("Effect track: more than ", events_.capacity(), " effects; the rest are left out");
}

void EffectWatcher::AfterStep(int64_t step, EffectTrack& track) {
  EffectsManager* fx = EffectsManager::InstanceIfExist();
  if (!fx) return;
  for (const auto& [kind, effect] : fx->particleEffects) {
    auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.kind == &effect; });
    if (it == seen_.end()) {
      seen_.push_back({&effect, effect.summonCount});  // counted from the first step on
      continue;
    }
    // A count going from 5 to 7 means two summons in this step. A count that fell only resets the
    // remembered value.
    const int added = effect.summonCount - it->count;
    it->count = effect.summonCount;
    if (added <= 0) continue;
    // The summoned particles are the ones of that kind in use whose systems have just started
    // (a rare search: only in the steps that summoned something).
    std::vector<SystemParticle*> fresh;
    for (SystemParticle* p : eng::FindObjectsOfType<SystemParticle>())
      if (std::type_index(typeid(*p)) == kind && p->inUse() && p->ps) fresh.push_back(p);
    // Youngest first, so the loop below takes just the `added` newest and leaves out particles
    // still playing from earlier steps.
    std::sort(fresh.begin(), fresh.end(), [](SystemParticle* a, SystemParticle* b) { return a->ps->time() < b->ps->time(); });
    for (size_t i = 0; i < fresh.size() && i < static_cast<size_t>(added); ++i) {
      eng::ParticleSystem& ps = *fresh[i]->ps;
      EffectEvent e;
      e.step = step;
      e.position = ps.transform().position();
      e.rotation = ps.transform().rotation();
      e.startSize = ps.startSize;
      e.startSpeed = ps.startSpeed;
      e.look = &ps;
      track.Add(e);
    }
  }
}

}  // namespace sh::replay
