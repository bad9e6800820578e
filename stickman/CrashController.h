#pragma once
// Frames a stickman's crash: the camera turns to its physical "spine1" with a close-up and time
// slows down. A level event (a trigger or a collision sender) calls DoCrashFollow.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class StickmanPlayer;

class CrashController : public eng::Component {
 public:
  bool crashFollowed = false;
  eng::Ref<StickmanPlayer> followStickman;

  void DoCrashFollow();
};

}  // namespace sh
