/*
 * Keeps one process-wide player in a function-local static, built on first use, and passes
 * requests straight to it.
 */
#include "foundation/SoundEffects.h"

namespace sh::SoundEffects {

namespace {
Player& Current() {
  static Player player;
  return player;
}
}  // namespace

void SetPlayer(Player player) { Current() = std::move(player); }
bool HasPlayer() { return static_cast<bool>(Current()); }
void Play(const Request& request) {
  if (auto& player = Current()) player(request);
}

}  // namespace sh::SoundEffects
