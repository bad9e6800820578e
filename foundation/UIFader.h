#pragma once
// Fades whole groups of UI elements in or out: activates the group, animates the opacity of
// every UI element under it from a start to an end value, and at the end leaves the group active
// or inactive. Every panel shows and hides itself through it (see FadeSettings::ForPanel).
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/SinglentonBehaviour.h"

namespace eng::ui {
class Graphic;
}

namespace sh {

// One fade.
struct FadeSettings {
  eng::Ref<eng::GameObject> fadeGroupRoot;  // the object and every UI element under it
  float startAlpha = 0;
  float endAlpha = 1;
  float fadeTime = 0.2f;  // seconds; zero or less fades at once
  std::vector<eng::Ref<eng::ui::Graphic>> fadeExceptions;  // elements under the root left alone
  bool activateRoot = true;     // whether the root stays active when the fade ends
  bool ignoreTimeScale = true;  // real time instead of game time

  // The panels' convention: fade `target` (the panel's own object when none) in (0 to 1, left
  // active) or out (1 to 0, left inactive) in real time over the panel's time for that way.
  static FadeSettings ForPanel(bool inOrOut, eng::GameObject& target, float fadeInTime, float fadeOutTime,
                               std::vector<eng::Ref<eng::ui::Graphic>> exceptions = {});
};

class UIFader : public SinglentonBehaviour<UIFader> {
 public:
  // The fade-in time of the HUD and the shops, and the common fade-out time.
  static inline float standartFadeInTime = 0.2f;
  static inline float standartFadeOutTime = 0.3f;

  // When false, Fade does nothing.
  bool canFade = true;

  // Starts the fade on the fader; its first step runs inside the call.
  void Fade(const FadeSettings& settings);
  // Stops every fade the fader runs (elements stay where they are).
  void StopFade();
  // Fades through the elements' own built-in opacity cross-fade instead of a routine per frame.
  void FadeNative(eng::GameObject* graphicRoot, float startAlpha, float targetAlpha, float duration,
                  bool setRootActive, const std::vector<eng::Ref<eng::ui::Graphic>>& exceptions,
                  bool ignoreTimeScale);
  // Does nothing.
  void FadeCanvas() {}

 private:
  eng::Routine FadeRoutine(FadeSettings settings);
  eng::Routine FinishNative(eng::Ref<eng::GameObject> root, bool setRootActive, float duration);
};

}  // namespace sh
