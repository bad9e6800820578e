#pragma once
// The particle effects of a replay: as the replay plays forwards over the step at which an
// effect was summoned, a particle system of the same look starts there and plays at the replay's
// speed (in real time, since the game stands still meanwhile). A jump or reverse play clears
// them: effects are shown going forwards only.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class ParticleSystem;
}  // namespace eng

namespace sh::replay {

class EffectTrack;

class ReplayEffects {
 public:
  // The shown systems are objects of the scene: they go with it, or with Clear().

  // After the replay moved from `from` to `to` (steps): starts the effects summoned within
  // (from, to] when it moved forwards, clears every effect when it went back.
  void Moved(const EffectTrack& track, double from, double to);
  // How fast the shown effects play (0 holds them).
  void SetSpeed(float speed);
  void Clear();
  size_t shown() const { return systems_.size(); }
  // Effects started since the replay opened.
  size_t started() const { return started_; }

 private:
  std::vector<eng::Ref<eng::ParticleSystem>> systems_;
  float speed_ = 1;
  size_t started_ = 0;
};

}  // namespace sh::replay
