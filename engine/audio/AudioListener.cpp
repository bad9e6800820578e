/*
 * Passes the listener's settings to the engine's audio system: reading never attaches one and
 * falls back to defaults, while setting attaches it if needed.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace eng::AudioListener {

float volume() {
  AudioSystem* s = AudioSystem::TryGet();
  return s ? s->listenerVolume() : 1.f;
}

void SetVolume(float volume) { AudioSystem::Get().SetListenerVolume(volume); }

bool pause() {
  AudioSystem* s = AudioSystem::TryGet();
  return s && s->listenerPaused();
}

void SetPause(bool paused) { AudioSystem::Get().SetListenerPaused(paused); }

}  // namespace eng::AudioListener
