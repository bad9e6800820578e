#pragma once
// How a level scene ties its follow camera to the run. The follow camera leaves open which of the
// scene's events start its sequence of temporary follows, stop a running one or play the death
// close-up; these bindings make that choice for a level:
//  - the rider is freed (the dismount, or the play zone reached without one): the camera turns to
//    the physical chest and plays its scene-set `defaultTempFollows` in order (the flight framing,
//    then the landing close-up);
//  - the first landing or crash after that ends the running follow, so the sequence goes on;
//  - the player's death plays the death close-up, after which the sequence goes on.
// Nothing is bound in the menu's background scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class CameraFollow;
class StickmanPlayer;

class CameraFollowBindings : public eng::Component {
 public:
  // The camera bound; when empty on the first frame, the one on this object.
  eng::Ref<CameraFollow> follow;

  enum class Phase { seated, flying, landed };
  Phase phase() const { return phase_; }

  void Start() override;
  void Update() override;

 private:
  void OnFreed(StickmanPlayer& player);
  bool Landed(const StickmanPlayer& player) const;

  Phase phase_ = Phase::seated;
  eng::Ref<StickmanPlayer> watched_;
  int fracturesAtFree_ = 0;
  bool deathPlayed_ = false;
};

}  // namespace sh
