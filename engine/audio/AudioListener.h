#pragma once
// What the player hears as a whole: a master volume over every source, and a pause that holds
// every source except those set to ignore it (the background music keeps playing over a pause
// panel). A sound started while the listener is paused waits and starts when the pause ends.
// The state belongs to the running engine's audio system (attached on first use).
namespace eng::AudioListener {

float volume();               // 1 unless set
void SetVolume(float volume);  // clamped to 0..1
bool pause();
void SetPause(bool paused);

}  // namespace eng::AudioListener
