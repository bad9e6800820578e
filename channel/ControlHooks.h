#pragma once
// Visits the buttons and toggles of every loaded scene (the persistent one included), active or
// not, in creation order; the hooks of the channel layer add their handlers through it.
#include <functional>

namespace eng::ui {
class Button;
class Toggle;
}  // namespace eng::ui

namespace sh::channel {

void ForEachControl(const std::function<void(eng::ui::Button&)>& onButton,
                    const std::function<void(eng::ui::Toggle&)>& onToggle);

// Adds `action` to every button's click and every toggle's value change.
void HookAllControls(const std::function<void()>& action);

}  // namespace sh::channel
