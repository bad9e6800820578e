/*
 * Fades a group of UI elements in two ways that share one step: Collect lists the active elements
 * under the root once, at the start. Fade runs a routine that writes the opacity frame by frame,
 * while FadeNative starts each element's own cross-fade and leaves a second routine to set the
 * root's active state after the duration. Both routines look the root up again after waiting,
 * since it may be gone by then.
 */
#include "foundation/UIFader.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace sh {

namespace {

using GraphicList = std::vector<eng::Ref<eng::ui::Graphic>>;

// The UI elements of the root and its active descendants, less the exceptions.
GraphicList Collect(eng::GameObject& root, const GraphicList& exceptions) {
  GraphicList out;
  for (eng::ui::Graphic* g : root.GetComponentsInChildren<eng::ui::Graphic>(false)) {
    // Matched by identity, element by element: excepting a parent does not except the elements
    // under it.
    bool excepted = std::any_of(exceptions.begin(), exceptions.end(), [g](const auto& e) { return e.get() == g; });
    if (!excepted) out.emplace_back(g);
  }
  return out;
}

void SetAlphaOfAll(const GraphicList& graphics, float alpha) {
  for (const auto& g : graphics)
    if (eng::ui::Graphic* live = g.get()) live->SetAlpha(alpha);
}

}  // namespace

FadeSettings FadeSettings::ForPanel(bool inOrOut, eng::GameObject& target, float fadeInTime, float fadeOutTime,
                                    GraphicList exceptions) {
  FadeSettings s;
  s.fadeGroupRoot = &target;
  s.startAlpha = inOrOut ? 0.f : 1.f;
  s.endAlpha = inOrOut ? 1.f : 0.f;
  s.fadeTime = inOrOut ? fadeInTime : fadeOutTime;
  s.fadeExceptions = std::move(exceptions);
  s.activateRoot = inOrOut;
  s.ignoreTimeScale = true;
  return s;
}

void UIFader::Fade(const FadeSettings& settings) {
  // Checked only at the start, so a fade already running goes on when canFade turns false.
  if (!canFade) return;
  StartRoutine(FadeRoutine(settings));
}

// A stopped routine never reaches its last lines, so neither the end opacity nor the root's final
// active state is applied.
void UIFader::StopFade() { StopAllRoutines(); }

// The settings are taken by value because the routine outlives the call, and with it whatever the
// caller's reference named.
eng::Routine UIFader::FadeRoutine(FadeSettings settings) {
  eng::GameObject* root = settings.fadeGroupRoot.get();
  if (!root) co_return;
  // Activated before collecting, since Collect passes over inactive objects.
  root->SetActive(true);
  const GraphicList graphics = Collect(*root, settings.fadeExceptions);

  // A zero (or negative) time fades at once.
  if (settings.fadeTime > 0) {
    const float speed = 1.f / settings.fadeTime;
    float t = 0;
    while (t < 1) {
      const float scale = eng::Time::timeScale();
      // A stopped clock (the pause panel) cannot carry a real-time fade: jump to the end.
      if (settings.ignoreTimeScale && scale == 0) break;
      // Dividing by the scale turns game time back into real time: at scale 0.5 a real 0.1 s frame
      // has a deltaTime of 0.05, and 0.05 / 0.5 is 0.1. With a fadeTime of 0.2 the speed is 5, so
      // that frame moves t by 0.5.
      t += eng::Time::deltaTime() * speed / (settings.ignoreTimeScale ? scale : 1.f);
      // The last step can carry t past 1; the clamp keeps the opacity from overshooting endAlpha.
      SetAlphaOfAll(graphics, settings.startAlpha + eng::mathf::Clamp01(t) * (settings.endAlpha - settings.startAlpha));
      co_await eng::NextFrame();
    }
  }

  SetAlphaOfAll(graphics, settings.endAlpha);
  if (eng::GameObject* live = settings.fadeGroupRoot.get()) live->SetActive(settings.activateRoot);
}

void UIFader::FadeNative(eng::GameObject* graphicRoot, float startAlpha, float targetAlpha, float duration,
                         bool setRootActive, const GraphicList& exceptions, bool ignoreTimeScale) {
  if (!graphicRoot) return;
  eng::Ref<eng::GameObject> root = graphicRoot;
  if (setRootActive) graphicRoot->SetActive(true);
  const GraphicList graphics = Collect(*graphicRoot, exceptions);
  if (graphics.empty()) return;
  for (const auto& g : graphics) {
    eng::ui::Graphic* live = g.get();
    live->SetAlpha(startAlpha);
    live->CrossFadeAlpha(targetAlpha, duration, ignoreTimeScale);
  }
  StartRoutine(FinishNative(root, setRootActive, duration));
}

eng::Routine UIFader::FinishNative(eng::Ref<eng::GameObject> root, bool setRootActive, float duration) {
  co_await eng::WaitRealSeconds(duration);
  if (eng::GameObject* live = root.get()) live->SetActive(setRootActive);
}

}  // namespace sh
