#pragma once
// The particle effects of a run (blood, dust, gears, bullet impacts) with the physics step at
// which each was summoned, where, and the look it had then, so that the replay screen can show
// them again at their moments. Bounded: the events beyond the limit are counted, not kept, and
// recording allocates nothing once the track is made.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace sh::replay {

struct EffectEvent {
  int64_t step = 0;
  eng::Vec3 position;
  eng::Quat rotation;
  eng::MinMax startSize, startSpeed;  // as the summoner scaled them
  eng::Ref<eng::ParticleSystem> look;  // the pooled system that played it (for the rest of its settings)
};

class EffectTrack {
 public:
  explicit EffectTrack(size_t capacity = 1024) { events_.reserve(capacity); }
  void Add(const EffectEvent& e);
  const std::vector<EffectEvent>& events() const { return events_; }
  size_t dropped() const { return dropped_; }
  void Clear() { events_.clear(), dropped_ = 0; }

 private:
  std::vector<EffectEvent> events_;
  size_t dropped_ = 0;
};

// Watches the effects manager after each physics step and adds the particles summoned since.
class EffectWatcher {
 public:
  void AfterStep(int64_t step, EffectTrack& track);

 private:
  struct Seen {
    const void* kind = nullptr;  // the particle effect's entry
    int count = 0;
  };
  std::vector<Seen> seen_;
};

}  // namespace sh::replay
