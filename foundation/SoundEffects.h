#pragma once
// The way foundation and game code play a named sound effect without depending on the effects
// manager: the effects manager (or whoever assembles the game) installs a player; until one is
// installed, requests are dropped.
//
//   SoundEffects::SetPlayer([](const SoundEffects::Request& r) {
//     EffectsManager::instance().PlaySoundOnce(r.name, {r.volume, r.pitch}, r.delay);
//   });
#include <functional>
#include <string>

namespace sh::SoundEffects {

struct Request {
  std::string name;
  float volume = 1;
  float pitch = 1;
  float delay = 0;  // seconds of game time before it plays
};

using Player = std::function<void(const Request&)>;

// Replaces the player; an empty function removes it.
void SetPlayer(Player player);
bool HasPlayer();
void Play(const Request& request);

}  // namespace sh::SoundEffects
