#pragma once
// The audio engine module over OpenAL Soft. It attaches itself to the running engine the first
// time anything plays (or on Attach), owns the device, the context, a fixed pool of voices and
// the sound buffers of the clips it has played, and releases all of them when the engine ends.
//
// Output:
//  - a window run opens the default output device;
//  - a headless run, or a machine without a usable device, mixes into OpenAL's loopback device
//    and drops the result, so sources start, play for the clip's length and end exactly as
//    they would be heard; one log line says that the run is silent;
//  - tests attach with Output::Loopback and renderEachFrame = false, then pull the mix with
//    Render() to measure what would be heard.
// If OpenAL cannot even make a loopback device, voices run on a clock of their own (silent).
//
// Voice stealing: the pool has a fixed number of voices (64 by default, enough for a crash in
// which every limb, barrel and crate sounds at once). When a new sound finds every voice busy it
// takes the voice of the quietest playing sound that does not loop (the oldest of equally quiet
// ones), provided that sound is not louder than the new one; looping sounds (engines, music) are
// never taken. Otherwise the new sound is dropped. Both cases are counted (stats()).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace eng {

struct AudioOptions {
  enum class Output { Automatic, Device, Loopback, Silent };
  Output output = Output::Automatic;
  // Loopback only: mix and drop each frame's share of sound in FrameEnd (the headless clock).
  // Tests turn it off and call Render() themselves.
  bool renderEachFrame = true;
  int sampleRate = 44100;
  int voices = 64;
};

struct AudioStats {
  int voices = 0;       // voices in the pool
  int busy = 0;         // voices holding a sound now
  int64_t started = 0;  // sounds started
  int64_t stolen = 0;   // sounds cut short to free a voice
  int64_t dropped = 0;  // sounds not started for want of a voice
};

class AudioSystem : public EngineModule {
 public:
  enum class Mode { Device, Loopback, Silent };

  // The running engine's audio system, attached with automatic output when absent.
  static AudioSystem& Get();
  static AudioSystem* TryGet();
  // Attaches with these options; when a system is attached already, that one is returned.
  static AudioSystem& Attach(const AudioOptions& options);

  explicit AudioSystem(const AudioOptions& options, bool headless);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  int order() const override { return 900; }
  void FrameEnd() override;

  Mode mode() const { return mode_; }
  int sampleRate() const { return sampleRate_; }
  AudioStats stats() const;

  // Loopback: mixes the next `frames` stereo frames and returns them interleaved (L, R, ...),
  // full scale = 1. Other modes return silence of that length (and advance the silent clock).
  std::vector<float> Render(int frames);

  // Listener (see AudioListener.h).
  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);
  bool listenerPaused() const { return listenerPaused_; }
  void SetListenerPaused(bool paused);

 private:
  friend class AudioSource;
  struct Backend;
  using VoiceId = AudioSource::VoiceId;
  enum class VoiceState { Free, Playing, Paused, Held };
  struct Voice {
    VoiceState state = VoiceState::Free;
    uint32_t generation = 1;
    uint64_t serial = 0;  // start order, for the stealing policy
    std::shared_ptr<AudioClip> clip;
    float gain = 1, pitch = 1;
    bool loop = false;
    bool ignorePause = false;
    bool userPaused = false;
    double clockPosition = 0;  // seconds of the clip, silent mode only
  };

  // For AudioSource.
  VoiceId StartVoice(const std::shared_ptr<AudioClip>& clip, float gain, float pitch, bool loop,
                     bool ignoreListenerPause, bool paused);
  bool Valid(VoiceId id) const;
  void SetVoiceParams(VoiceId id, float gain, float pitch, bool loop, bool ignoreListenerPause);
  void PauseVoice(VoiceId id, bool paused);
  void StopVoice(VoiceId id);
  // Playing or held by the listener's pause.
  bool VoicePlaying(VoiceId id);
  float VoiceTime(VoiceId id);

  void Release(int index);
  void ReclaimFinished();
  bool Finished(int index);
  int FindVictim(float newGain) const;
  void AdvanceClock(double seconds);
  void ApplyState(int index);

  Mode mode_ = Mode::Silent;
  bool renderEachFrame_ = true;
  int sampleRate_ = 44100;
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
  double renderCarry_ = 0;
  uint64_t serial_ = 0;
  AudioStats stats_;
  std::vector<Voice> voices_;
  std::unique_ptr<Backend> backend_;
};

}  // namespace eng
