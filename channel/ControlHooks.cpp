/*
 * Visits every button and then every toggle in one pass, skipping a kind whose callback is empty.
 * HookAllControls uses that pass to add listeners, so controls created afterwards are not hooked.
 */
#include "channel/ControlHooks.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace sh::channel {

void ForEachControl(const std::function<void(eng::ui::Button&)>& onButton,
                    const std::function<void(eng::ui::Toggle&)>& onToggle) {
  for (eng::ui::Button* b : eng::FindObjectsOfType<eng::ui::Button>(true))
    if (onButton) onButton(*b);
  for (eng::ui::Toggle* t : eng::FindObjectsOfType<eng::ui::Toggle>(true))
    if (onToggle) onToggle(*t);
}

void HookAllControls(const std::function<void()>& action) {
  // The outer lambdas run only during this call and may hold `action` by reference; the toggle's
  // listener outlives it and must keep a copy.
  ForEachControl([&](eng::ui::Button& b) { b.onClick.AddListener(action); },
                 [&](eng::ui::Toggle& t) { t.onValueChanged.AddListener([action](bool) { action(); }); });
}

}  // namespace sh::channel
