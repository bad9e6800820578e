#pragma once
// The replay screen of a level: a canvas over the HUD (under dialogs) holding the replay's
// controls, hidden until the end panel's REPLAY button opens it. The level kit builds one in
// every level.
namespace sh::replay {
class ReplayScreen;
}

namespace sh::content {

// The canvas object "Replay Canvas" with its ReplayScreen.
sh::replay::ReplayScreen& BuildReplayScreen();

}  // namespace sh::content
