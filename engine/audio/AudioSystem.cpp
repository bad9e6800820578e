/*
 * Shares a fixed set of voices among all sounds and drives OpenAL with them, one OpenAL source per
 * voice at the same index. StartVoice hands out a handle of index and generation, and the other
 * voice calls do nothing on a stale one. FrameEnd moves silent output forward, then frees the
 * voices that ended. Without a backend the same voice states run on a clock, so sounds still take
 * their time and finish.
 */
#include "engine/audio/AudioSystem.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
constexpr float kMinAlPitch = 1e-3f;  // OpenAL refuses 0; this holds the sound nearly still
// Counted in frames; the stereo scratch buffer holds twice as many floats.
constexpr int kRenderChunk = 4096;

struct DeviceCloser {
  void operator()(ALCdevice* d) const { alcCloseDevice(d); }
};
struct ContextDestroyer {
  // A context must not be current when it is destroyed, so it is released first.
  void operator()(ALCcontext* c) const {
    if (alcGetCurrentContext() == c) alcMakeContextCurrent(nullptr);
    alcDestroyContext(c);
  }
};
}  // namespace

// The OpenAL objects: device, context, one source per voice, one buffer per clip played.
struct AudioSystem::Backend {
  // Declared before the context, so that members destroyed in reverse order still close the device
  // last.
  std::unique_ptr<ALCdevice, DeviceCloser> device;
  std::unique_ptr<ALCcontext, ContextDestroyer> context;
  std::vector<ALuint> sources;
  struct Buffer {
    // Weak, so the cache does not keep a clip alive; PruneBuffers deletes the buffer once the clip
    // is gone.
    std::weak_ptr<AudioClip> clip;
    ALuint name = 0;
  };
  std::unordered_map<uint64_t, Buffer> buffers;
  std::vector<float> scratch;

  // OpenAL calls act on the current context, hence the switch first. Sources let go of their
  // buffers before these are deleted, because OpenAL refuses to delete a buffer in use.
  ~Backend() {
    if (!context) return;
    alcMakeContextCurrent(context.get());
    if (!sources.empty()) {
      for (ALuint s : sources) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
      }
      alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
    }
    for (auto& [id, b] : buffers) alDeleteBuffers(1, &b.name);
    context.reset();  // before the device closes
  }

  // Makes as many sources as OpenAL grants, up to `voices`, and fails only when there are none.
  // The constructor sizes voices_ by the number made, which keeps the two lists in step.
  bool MakeContext(bool loopback, int rate, int voices) {
    std::vector<ALCint> attrs = {ALC_FREQUENCY, rate, ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, voices};
    if (loopback) {
      // Stereo floats are what Render and FrameEnd make room for: two floats per frame.
      attrs.insert(attrs.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
    }
    attrs.push_back(0);
    context.reset(alcCreateContext(device.get(), attrs.data()));
    if (!context || !alcMakeContextCurrent(context.get())) {
      context.reset();
      return false;
    }
    sources.clear();
    for (int i = 0; i < voices; ++i) {
      ALuint s = 0;
      // Clears an older error, so that the check below speaks only of this source.
      alGetError();
      alGenSources(1, &s);
      if (alGetError() != AL_NO_ERROR) break;
      // Relative to the listener, at its position and without falloff: every source is heard
      // centred and at its own gain.
      alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(s, AL_POSITION, 0, 0, 0);
      alSourcef(s, AL_ROLLOFF_FACTOR, 0);
      sources.push_back(s);
    }
    return !sources.empty();
  }

  bool OpenDevice(int rate, int voices) {
    device.reset(alcOpenDevice(nullptr));
    if (!device) return false;
    if (MakeContext(false, rate, voices)) return true;
    // Leaves no half-open device behind, as the constructor goes on to try a loopback one.
    device.reset();
    return false;
  }

  bool OpenLoopback(int rate, int voices) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    device.reset(alcLoopbackOpenDeviceSOFT(nullptr));
    if (!device) return false;
    if (!alcIsRenderFormatSupportedSOFT(device.get(), rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) ||
        !MakeContext(true, rate, voices)) {
      device.reset();
      return false;
    }
    return true;
  }

  // Uploads a clip once and finds it by id afterwards. Returns 0 when OpenAL refuses; nothing is
  // cached then, so the next start tries again.
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers.find(clip->id());
    if (it != buffers.end()) return it->second.name;
    ALuint name = 0;
    alGetError();
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& data = clip->data();
    alBufferData(name, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 static_cast<ALsizei>(data.size() * sizeof(int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &name);
      return 0;
    }
    buffers[clip->id()] = Buffer{clip, name};
    return name;
  }

  // Buffers of clips nobody holds any more (a playing voice holds its clip).
  void PruneBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.name);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }

  ALint State(int voice) const {
    // Stays at stopped if the query fails, which Finished reads as ended.
    ALint st = AL_STOPPED;
    alGetSourcei(sources[static_cast<size_t>(voice)], AL_SOURCE_STATE, &st);
    return st;
  }
};

// ---------------------------------------------------------------- attaching

AudioSystem* AudioSystem::TryGet() {
  Engine* e = Engine::TryGet();
  return e ? e->GetModule<AudioSystem>() : nullptr;
}

AudioSystem& AudioSystem::Get() { return Attach(AudioOptions{}); }

// The options count only for the call that creates the system; later calls get the existing one
// and their options are ignored.
AudioSystem& AudioSystem::Attach(const AudioOptions& options) {
  Engine& e = Engine::Get();
  if (AudioSystem* s = e.GetModule<AudioSystem>()) return *s;
  return e.AddModule<AudioSystem>(options, e.config().headless);
}

// Tries the wanted output and falls back from device to loopback to silent. Whatever the result,
// at least one voice exists and the rest of the class works.
AudioSystem::AudioSystem(const AudioOptions& options, bool headless)
    : renderEachFrame_(options.renderEachFrame), sampleRate_(std::clamp(options.sampleRate, 8000, 192000)),
      backend_(std::make_unique<Backend>()) {
  using Output = AudioOptions::Output;
  const int voices = std::clamp(options.voices, 1, 255);
  Output want = options.output;
  if (want == Output::Automatic) want = headless ? Output::Loopback : Output::Device;
  bool ok = false;
  if (want == Output::Device) {
    if (backend_->OpenDevice(sampleRate_, voices)) {
      mode_ = Mode::Device;
      ok = true;
      LogInfo("Audio: playing on '", alcGetString(backend_->device.get(), ALC_DEVICE_SPECIFIER), "' with ",
              backend_->sources.size(), " voices");
    } else {
      want = Output::Loopback;
      // Nobody else pulls the mix of this loopback device, so FrameEnd must render it or the
      // sounds would never advance and end.
      renderEachFrame_ = true;
      LogWarning("Audio: no usable output device, the game runs silent");
      ok = backend_->OpenLoopback(sampleRate_, voices);
      if (ok) mode_ = Mode::Loopback;
    }
  } else if (want == Output::Loopback) {
    ok = backend_->OpenLoopback(sampleRate_, voices);
    if (ok) {
      mode_ = Mode::Loopback;
      if (options.output == Output::Automatic)
        LogInfo("Audio: headless run, sound is mixed silently");
      else
        LogInfo("Audio: loopback output at ", sampleRate_, " Hz with ", backend_->sources.size(), " voices");
    } else {
      LogWarning("Audio: OpenAL has no loopback device, the game runs silent");
    }
  } else {
    LogInfo("Audio: sound is off");
  }
  if (!ok) {
    // From here on a null backend_ means silent mode, and every method that touches OpenAL tests
    // it first.
    backend_.reset();
    mode_ = Mode::Silent;
    voices_.resize(static_cast<size_t>(voices));
  } else {
    voices_.resize(backend_->sources.size());
  }
  stats_.voices = static_cast<int>(voices_.size());
  if (backend_) alListenerf(AL_GAIN, listenerVolume_);
}

AudioSystem::~AudioSystem() = default;

// ---------------------------------------------------------------- frame, render

void AudioSystem::FrameEnd() {
  // Unscaled, so sounds do not slow down or stop with the game's time scale.
  const double dt = Time::unscaledDeltaTime();
  if (mode_ == Mode::Loopback && renderEachFrame_) {
    // Carries the fraction of a frame over: at 48000 Hz, 0.0101 s is 484.8 frames, so 484 are
    // rendered and 0.8 is added next time. The cap of one second keeps a long stall from causing a
    // long render.
    double frames = std::min(dt, 1.0) * sampleRate_ + renderCarry_;
    int whole = static_cast<int>(frames);
    renderCarry_ = frames - whole;
    auto& scratch = backend_->scratch;
    scratch.resize(static_cast<size_t>(kRenderChunk) * 2);
    while (whole > 0) {
      int n = std::min(whole, kRenderChunk);
      // The samples are thrown away; rendering is what moves the voices on.
      alcRenderSamplesSOFT(backend_->device.get(), scratch.data(), n);
      whole -= n;
    }
  } else if (mode_ == Mode::Silent) {
    AdvanceClock(dt);
  }
  // Before pruning: a finished voice may be the last holder of its clip, and its source must let
  // go of the buffer before that can be deleted.
  ReclaimFinished();
  if (backend_ && Time::frameCount() % 60 == 0) backend_->PruneBuffers();
}

// Returns interleaved stereo, two floats per frame, and empty for zero or less. Only loopback
// output fills it; silent mode returns zeros but moves the clock on, and device mode returns zeros
// and moves nothing.
std::vector<float> AudioSystem::Render(int frames) {
  std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2, 0.f);
  if (frames <= 0) return out;
  if (mode_ == Mode::Loopback) {
    int done = 0;
    while (done < frames) {
      int n = std::min(frames - done, kRenderChunk);
      alcRenderSamplesSOFT(backend_->device.get(), out.data() + static_cast<size_t>(done) * 2, n);
      done += n;
    }
  } else if (mode_ == Mode::Silent) {
    AdvanceClock(static_cast<double>(frames) / sampleRate_);
  }
  return out;
}

// Positions are in seconds of the clip, so pitch scales the step. A looping 2 s clip at 2.5 wraps
// to 0.5; one that does not loop runs past its length, which is how Finished sees the end.
void AudioSystem::AdvanceClock(double seconds) {
  for (Voice& v : voices_) {
    if (v.state != VoiceState::Playing || !v.clip) continue;
    v.clockPosition += seconds * std::max(v.pitch, 0.f);
    const double len = v.clip->length();
    if (v.loop && len > 0) v.clockPosition = std::fmod(v.clockPosition, len);
  }
}

AudioStats AudioSystem::stats() const {
  AudioStats s = stats_;
  // Counts paused and held voices too, as they also occupy a slot.
  s.busy = static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.state != VoiceState::Free; }));
  return s;
}

// ---------------------------------------------------------------- listener

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.f, 1.f);
  if (backend_) alListenerf(AL_GAIN, listenerVolume_);
}

// Swaps only between Playing and Held. A voice paused by its source stays Paused, so the end of
// the listener's pause does not start it.
void AudioSystem::SetListenerPaused(bool paused) {
  if (paused == listenerPaused_) return;
  listenerPaused_ = paused;
  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (v.state == VoiceState::Free || v.ignorePause) continue;
    if (paused && v.state == VoiceState::Playing) v.state = VoiceState::Held;
    else if (!paused && v.state == VoiceState::Held) v.state = VoiceState::Playing;
    else continue;
    ApplyState(static_cast<int>(i));
  }
}

// ---------------------------------------------------------------- voices

bool AudioSystem::Finished(int index) {
  const Voice& v = voices_[static_cast<size_t>(index)];
  if (v.state != VoiceState::Playing) return false;
  if (backend_) return backend_->State(index) == AL_STOPPED;
  return !v.loop && v.clip && v.clockPosition >= v.clip->length();
}

void AudioSystem::ReclaimFinished() {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].state != VoiceState::Free && Finished(static_cast<int>(i))) Release(static_cast<int>(i));
}

// Raising the generation makes all handles given out for this voice stale, so their owners cannot
// touch the next sound in the slot.
void AudioSystem::Release(int index) {
  Voice& v = voices_[static_cast<size_t>(index)];
  if (backend_) {
    ALuint s = backend_->sources[static_cast<size_t>(index)];
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
  }
  v.state = VoiceState::Free;
  v.clip.reset();
  v.clockPosition = 0;
  ++v.generation;
}

// Picks the quietest voice that does not loop, and the oldest among equals. With gains 0.5, 0.2,
// 0.2 and serials 4, 9, 6 it is the one with serial 6. A new sound of gain 0.1 gets -1 and is
// dropped, while one of 0.2 takes the voice.
int AudioSystem::FindVictim(float newGain) const {
  int best = -1;
  for (size_t i = 0; i < voices_.size(); ++i) {
    const Voice& v = voices_[i];
    if (v.state == VoiceState::Free || v.loop) continue;
    if (best < 0) {
      best = static_cast<int>(i);
      continue;
    }
    const Voice& b = voices_[static_cast<size_t>(best)];
    if (v.gain < b.gain || (v.gain == b.gain && v.serial < b.serial)) best = static_cast<int>(i);
  }
  if (best >= 0 && voices_[static_cast<size_t>(best)].gain > newGain) return -1;
  return best;
}

void AudioSystem::ApplyState(int index) {
  if (!backend_) return;
  const Voice& v = voices_[static_cast<size_t>(index)];
  ALuint s = backend_->sources[static_cast<size_t>(index)];
  if (v.state == VoiceState::Playing) {
    ALint st = backend_->State(index);
    // Playing a source that already plays would restart it, and a stopped one would sound again,
    // so only paused and fresh sources are started.
    if (st == AL_PAUSED || st == AL_INITIAL) alSourcePlay(s);
  } else if (v.state == VoiceState::Paused || v.state == VoiceState::Held) {
    if (backend_->State(index) == AL_PLAYING) alSourcePause(s);
  }
}

// Looks for a free voice, then frees finished ones, and only then steals. An empty handle means
// that nothing was started.
AudioSystem::VoiceId AudioSystem::StartVoice(const std::shared_ptr<AudioClip>& clip, float gain, float pitch,
                                             bool loop, bool ignoreListenerPause, bool paused) {
  if (!clip || clip->samples() == 0) return {};
  auto findFree = [&] {
    for (size_t i = 0; i < voices_.size(); ++i)
      if (voices_[i].state == VoiceState::Free) return static_cast<int>(i);
    return -1;
  };
  int index = findFree();
  if (index < 0) {
    ReclaimFinished();
    index = findFree();
  }
  if (index < 0) {
    index = FindVictim(gain);
    if (index < 0) {
      ++stats_.dropped;
      LogDebug("Audio: every voice is busy, '", clip->name(), "' is dropped");
      return {};
    }
    ++stats_.stolen;
    // Logged before Release, which lets go of the clip whose name is read here.
    LogDebug("Audio: '", voices_[static_cast<size_t>(index)].clip->name(), "' gives its voice to '", clip->name(), "'");
    Release(index);
  }
  if (backend_) {
    ALuint buffer = backend_->BufferFor(clip);
    if (!buffer) {
      LogWarning("Audio: clip '", clip->name(), "' cannot be loaded into OpenAL");
      return {};
    }
    ALuint s = backend_->sources[static_cast<size_t>(index)];
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    // Stereo clips go straight to the output channels. Set for mono as well, since the source may
    // have played a stereo clip before.
    alSourcei(s, AL_DIRECT_CHANNELS_SOFT, clip->channels() == 2 ? AL_TRUE : AL_FALSE);
  }
  Voice& v = voices_[static_cast<size_t>(index)];
  v.clip = clip;
  v.serial = ++serial_;
  v.userPaused = paused;
  v.clockPosition = 0;
  ++stats_.started;
  VoiceId id{index, v.generation};
  // Any state but Free will do: Valid, called by SetVoiceParams, refuses a free voice. userPaused
  // is set above because SetVoiceParams reads it as well.
  v.state = VoiceState::Held;  // placed below
  SetVoiceParams(id, gain, pitch, loop, ignoreListenerPause);
  // The source's own pause wins over the listener's, so such a voice waits for PauseVoice and not
  // for the listener.
  if (paused) v.state = VoiceState::Paused;
  else if (listenerPaused_ && !ignoreListenerPause) v.state = VoiceState::Held;
  else v.state = VoiceState::Playing;
  if (backend_ && v.state == VoiceState::Playing) alSourcePlay(backend_->sources[static_cast<size_t>(index)]);
  return id;
}

// A handle with generation 7 fails once its voice is released and counts 8, even if the slot is
// busy again.
bool AudioSystem::Valid(VoiceId id) const {
  return id.index >= 0 && static_cast<size_t>(id.index) < voices_.size() &&
         voices_[static_cast<size_t>(id.index)].generation == id.generation &&
         voices_[static_cast<size_t>(id.index)].state != VoiceState::Free;
}

void AudioSystem::SetVoiceParams(VoiceId id, float gain, float pitch, bool loop, bool ignoreListenerPause) {
  if (!Valid(id)) return;
  Voice& v = voices_[static_cast<size_t>(id.index)];
  v.gain = std::max(gain, 0.f);
  v.pitch = std::max(pitch, 0.f);
  v.loop = loop;
  if (backend_) {
    ALuint s = backend_->sources[static_cast<size_t>(id.index)];
    alSourcef(s, AL_GAIN, v.gain);
    // v.pitch keeps the true 0 for the silent clock; only OpenAL gets the small substitute.
    alSourcef(s, AL_PITCH, std::max(v.pitch, kMinAlPitch));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  if (v.ignorePause != ignoreListenerPause) {
    v.ignorePause = ignoreListenerPause;
    // The flag matters at once only during a listener pause: a held voice starts, or a playing one
    // is held. A voice its source paused is left alone.
    if (listenerPaused_ && !v.userPaused) {
      if (ignoreListenerPause && v.state == VoiceState::Held) v.state = VoiceState::Playing;
      else if (!ignoreListenerPause && v.state == VoiceState::Playing) v.state = VoiceState::Held;
      ApplyState(id.index);
    }
  }
}

void AudioSystem::PauseVoice(VoiceId id, bool paused) {
  if (!Valid(id)) return;
  Voice& v = voices_[static_cast<size_t>(id.index)];
  // Marked Paused, an ended voice would no longer count as finished and would keep its slot.
  if (v.state == VoiceState::Playing && Finished(id.index)) return;  // ended already; reclaimed later
  v.userPaused = paused;
  if (paused) v.state = VoiceState::Paused;
  else v.state = (listenerPaused_ && !v.ignorePause) ? VoiceState::Held : VoiceState::Playing;
  ApplyState(id.index);
}

void AudioSystem::StopVoice(VoiceId id) {
  if (Valid(id)) Release(id.index);
}

// Held counts as playing, Paused does not. A voice that ended but is not yet reclaimed reads
// false.
bool AudioSystem::VoicePlaying(VoiceId id) {
  if (!Valid(id)) return false;
  const Voice& v = voices_[static_cast<size_t>(id.index)];
  if (v.state == VoiceState::Held) return true;
  return v.state == VoiceState::Playing && !Finished(id.index);
}

float AudioSystem::VoiceTime(VoiceId id) {
  if (!Valid(id)) return 0;
  if (!backend_) return static_cast<float>(voices_[static_cast<size_t>(id.index)].clockPosition);
  ALfloat t = 0;
  alGetSourcef(backend_->sources[static_cast<size_t>(id.index)], AL_SEC_OFFSET, &t);
  return t;
}

}  // namespace eng
