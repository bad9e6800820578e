#pragma once
// Draws what the desktop stand-in SDK is showing: a full-screen card over everything, saying
// which kind of advertisement would play, at which placement, and the seconds until it closes.
// The provider puts one into the scene when it runs on the desktop stand-in; on Android the
// network's SDK draws its own.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace sh {

class StandInAdView : public eng::Component {
 public:
  // The view of the running scene, created on first use (persistent, like the SDK it shows).
  static StandInAdView& Ensure();

  void Awake() override;
  void Update() override;
  bool visible() const;

 private:
  eng::Ref<eng::GameObject> card_;
  eng::Ref<eng::ui::Text> title_, detail_;
};

}  // namespace sh
