#pragma once
// Puts a group of bodies to sleep together once every one of them has moved slower than
// `speedThreshold` for `settleTime` seconds: a stack of jointed crates never comes fully to rest
// under the solver (its welded boards creep), and a hanging puppet's servo joints keep waking it,
// so either would otherwise be simulated for the whole run before anything touches it. Sleeping
// bodies wake as usual when something awake touches them; the group is put to sleep again
// whenever it has settled once more.
//
// Whatever drives the bodies (a stickman's joint matching) must leave them alone while the group
// rests, or its next setting wakes them: `onRest(true)` tells it so one physics step before the
// bodies are put to sleep (so that the last settings it wrote are taken up by that step), and
// `onRest(false)` on the first step that finds one of them awake again.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Rigidbody;
}

namespace sh {

class SleepWhenSettled : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Rigidbody>> bodies;
  float speedThreshold = 0.1f;   // m/s, of every body's linear velocity
  float angularThreshold = 3.f;  // degrees per second
  float settleTime = 0.5f;       // seconds of game time
  std::function<void(bool resting)> onRest;
  // Bodies built at rest (a stack placed edge to edge) are put to sleep at the first physics step.
  bool startAsleep = false;

  void FixedUpdate() override;
  // Game time the whole group has been slow for so far (0 while something moves or sleeps).
  float settledFor() const { return settledFor_; }
  // The group has settled and is asleep, or is put to sleep at the next physics step.
  bool resting() const { return resting_; }

 private:
  enum class Check { moving, slow, asleep };
  Check CheckBodies() const;
  void SetResting(bool resting);
  void Settle(bool atStart);
  void SleepAll();

  float settledFor_ = 0;
  bool resting_ = false;
  bool sleepPending_ = false;
  bool pendingFromStart_ = false;
  bool started_ = false;
};

}  // namespace sh
