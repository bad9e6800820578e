#pragma once
// A component that plays clips. Play() runs the source's clip on its main voice (restarting it
// if it was playing); PlayOneShot() layers a clip on an extra voice that ends by itself. Volume,
// pitch and mute apply at once to every voice of the source, one-shots included; Stop, Pause and
// UnPause act on all of them. Sounds are not placed in space: every source is heard centred.
//
// A source on an inactive object or a disabled source does not play; disabling or destroying it
// stops it. When the audio system runs out of voices its stealing policy decides (AudioSystem.h),
// so a Play can be dropped: isPlaying() then reads false.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
 public:
  // A handle on one voice of the audio system; stale once the voice was reused.
  struct VoiceId {
    int index = -1;
    uint32_t generation = 0;
  };

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Changing the clip stops the main voice (as a new clip would need a new Play).
  void SetClip(std::shared_ptr<AudioClip> clip);

  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  // Playback speed: 2 plays a clip in half its length, an octave up. Negative values read as 0;
  // 0 holds the sound where it is.
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);  // applies to the main voice, also while it plays
  bool mute() const { return mute_; }
  void SetMute(bool mute);  // a muted source keeps playing, silently
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  void SetIgnoreListenerPause(bool ignore);
  // Play the clip whenever the source becomes enabled on an active object.
  bool playOnAwake = false;

  void Play();
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  // A voice of this source is playing or waiting for the listener's pause to end (not when
  // paused by Pause(), not once every voice has finished).
  bool isPlaying() const;
  // Playback position of the main voice in seconds of the clip (0 when it is not playing).
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ApplyToVoices();
  void PruneOneShots();
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false, mute_ = false, ignoreListenerPause_ = false;
  bool paused_ = false;
  VoiceId main_;
  float mainScale_ = 1;
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace eng
