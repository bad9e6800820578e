#pragma once
// The level HUD as a level scene holds it, laid out for the 1280 x 720 reference resolution (the
// slots of every control are in HudLayout.h):
//
//   HUD canvas (InGameCanvas, CanvasManager)    sorting order 10
//     money panel, top right: the balance "1250 $" and the plus-money animation below it
//     pause button, top left (Escape)
//     pre-play panel: gas button bottom right (held; Space), map edit and next vehicle bottom left,
//       a hint at the top
//     dismount button bottom left with its small arrow (Enter), shown once the run starts
//     map edit panel: ramp height and start distance sliders at the top, back button bottom right
//       (Escape or Enter)
//     flight panel: a restart button beside the pause button (R)
//     pause menu: continue (Escape or Enter), restart (R), main menu
//     end-of-run panel: results, the goal part, restart (Enter or R) and menu (Escape) buttons
//   Under a Russian or Chinese system language every text takes that language's word and font.
//   Dialog canvas (DialogWindow)                sorting order 20, hidden; Enter answers the first
//     button, Escape the last, before any key of the HUD
//
// Every panel uses opaque colours: the fader sets the elements' opacity, so a see-through look
// comes from a CanvasGroup (the pause menu's dimmer) rather than from a colour's alpha.
#include "engine/core/GameObject.h"

namespace sh {
class InGameCanvas;
class DialogWindow;
}  // namespace sh

namespace sh::content {

// Builds the HUD canvas and the dialog canvas under `parent` and returns the HUD. The game
// controller, the map editor, the camera and the vehicle manager are found through their
// class-wide instances at run time, so the HUD can be built before or after them.
InGameCanvas& BuildHud(eng::GameObject& parent);

// The dialog alone (BuildHud builds one too).
DialogWindow& BuildDialog(eng::GameObject& parent);

}  // namespace sh::content
