#pragma once
// Puts a group of bodies to sleep together once every one of them has moved slower than
// `speedThreshold` for `settleTime` seconds: a stack of jointed crates never comes fully to rest
// under the solver (its welded boards creep), and would otherwise be simulated for the whole run
// before anything touches it. Sleeping bodies wake as usual when something awake touches them;
// the group is put to sleep again whenever it has settled once more.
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

  void FixedUpdate() override;
  // Game time the whole group has been slow for so far (0 while something moves or sleeps).
  float settledFor() const { return settledFor_; }

 private:
  float settledFor_ = 0;
};

}  // namespace sh
