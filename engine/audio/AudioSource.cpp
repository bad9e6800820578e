/*
 * Keeps a source's settings and the handles of the voices it started; the voices themselves belong
 * to the audio system. Setters store the value first and then push it to the running voices, so it
 * also holds for later plays. Handles may go stale at any time, which the audio system checks on
 * each call. Only Play and PlayOneShot attach the audio system; the rest make do without one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace eng {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  if (AudioSystem* s = AudioSystem::TryGet()) s->StopVoice(main_);
  main_ = {};
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  ApplyToVoices();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::max(pitch, 0.f);
  ApplyToVoices();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  ApplyToVoices();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyToVoices();
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
  ignoreListenerPause_ = ignore;
  ApplyToVoices();
}

// Volume and scale multiply: 0.5 with a one-shot scale of 0.5 gives 0.25. One-shots never loop,
// whatever loop_ says, or they would not end by themselves.
void AudioSource::ApplyToVoices() {
  AudioSystem* s = AudioSystem::TryGet();
  if (!s) return;
  const float gain = mute_ ? 0.f : volume_;
  s->SetVoiceParams(main_, gain * mainScale_, pitch_, loop_, ignoreListenerPause_);
  for (const OneShot& o : oneShots_) s->SetVoiceParams(o.voice, gain * o.scale, pitch_, false, ignoreListenerPause_);
}

// Drops handles whose voice was freed or reused, so the list does not grow with each one-shot.
void AudioSource::PruneOneShots() {
  AudioSystem* s = AudioSystem::TryGet();
  std::erase_if(oneShots_, [s](const OneShot& o) { return !s || !s->Valid(o.voice); });
}

void AudioSource::Play() {
  if (!clip_) {
    LogDebug("AudioSource '", name(), "': Play without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    LogDebug("AudioSource '", name(), "': a disabled source does not play");
    return;
  }
  AudioSystem& s = AudioSystem::Get();
  s.StopVoice(main_);
  paused_ = false;
  mainScale_ = 1;
  main_ = s.StartVoice(clip_, mute_ ? 0.f : volume_, pitch_, loop_, ignoreListenerPause_, false);
  // Play also resumes one-shots held by Pause().
  for (const OneShot& o : oneShots_) s.PauseVoice(o.voice, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    LogDebug("AudioSource '", name(), "': PlayOneShot without a clip");
    return;
  }
  if (!isActiveAndEnabled()) {
    LogDebug("AudioSource '", name(), "': a disabled source does not play");
    return;
  }
  AudioSystem& s = AudioSystem::Get();
  PruneOneShots();
  const float scale = std::max(volumeScale, 0.f);
  // On a paused source the one-shot starts paused and waits for UnPause or Play.
  VoiceId id = s.StartVoice(clip, (mute_ ? 0.f : volume_) * scale, pitch_, false, ignoreListenerPause_, paused_);
  // A dropped sound returns an invalid handle, which is not kept.
  if (s.Valid(id)) oneShots_.push_back({id, scale});
}

void AudioSource::Stop() {
  paused_ = false;
  if (AudioSystem* s = AudioSystem::TryGet()) {
    s->StopVoice(main_);
    for (const OneShot& o : oneShots_) s->StopVoice(o.voice);
  }
  main_ = {};
  oneShots_.clear();
}

void AudioSource::Pause() {
  // Set even without an audio system, since PlayOneShot reads it later.
  paused_ = true;
  AudioSystem* s = AudioSystem::TryGet();
  if (!s) return;
  s->PauseVoice(main_, true);
  for (const OneShot& o : oneShots_) s->PauseVoice(o.voice, true);
}

void AudioSource::UnPause() {
  paused_ = false;
  AudioSystem* s = AudioSystem::TryGet();
  if (!s) return;
  s->PauseVoice(main_, false);
  for (const OneShot& o : oneShots_) s->PauseVoice(o.voice, false);
}

bool AudioSource::isPlaying() const {
  AudioSystem* s = AudioSystem::TryGet();
  if (!s) return false;
  if (s->VoicePlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [s](const OneShot& o) { return s->VoicePlaying(o.voice); });
}

float AudioSource::time() const {
  AudioSystem* s = AudioSystem::TryGet();
  return s ? s->VoiceTime(main_) : 0.f;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

// Stop also clears the pause, so a source enabled again does not start out paused.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng
