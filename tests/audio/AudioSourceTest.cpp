// What a source would be heard as, measured through the loopback device.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/audio/AudioTestUtil.h"

using namespace eng;
using namespace audio_test;

namespace {

// Gives each test an engine whose sound is mixed into memory. With renderEachFrame off, the tests
// draw the sound themselves through Render, so they decide how much of it passes. Engine frames
// are run separately, where a test needs the engine's own upkeep.
class Loopback : public ::testing::Test {
 protected:
  // The engine member is built before this body runs, so it exists when the audio system is
  // attached. The voice count is a parameter for fixtures that need voices to run out.
  explicit Loopback(int voices = 64) {
    AudioOptions o;
    o.output = AudioOptions::Output::Loopback;
    o.renderEachFrame = false;
    o.voices = voices;
    system_ = &AudioSystem::Attach(o);
  }
  // Each source sits on an object of its own, so stopping or destroying one leaves the others
  // alone.
  AudioSource& NewSource(std::shared_ptr<AudioClip> clip) {
    auto& src = CreateObject("Speaker").AddComponent<AudioSource>();
    src.SetClip(std::move(clip));
    return src;
  }
  Engine engine_;
  AudioSystem* system_;
};

TEST_F(Loopback, AttachesTheLoopbackDevice) {
  EXPECT_EQ(system_->mode(), AudioSystem::Mode::Loopback);
  EXPECT_EQ(system_->stats().voices, 64);
  EXPECT_EQ(Rms(Render(0.05)), 0.0);  // nothing plays: exact silence
}

TEST_F(Loopback, PitchChangesTheLengthHeard) {
  struct Case {
    float pitch;
    double heard;
  };
  // The length heard is the clip's length divided by the pitch: 0.4 s at pitch 0.5 lasts 0.8 s.
  for (Case c : {Case{1, 0.4}, Case{2, 0.2}, Case{0.5, 0.8}}) {
    SCOPED_TRACE(c.pitch);
    auto& src = NewSource(Tone(0.4));
    src.SetPitch(c.pitch);
    src.Play();
    // 1.2 s is longer than the slowest case, so each source has ended before the next one starts
    // and the lengths do not mix.
    auto out = Render(1.2);
    EXPECT_NEAR(SoundingLength(out), c.heard, 0.01);
    EXPECT_FALSE(src.isPlaying());
  }
}

TEST_F(Loopback, VolumeAndListenerVolumeScaleTheLevel) {
  auto& src = NewSource(Tone(2.0));
  src.Play();
  Render(0.05);
  // Later levels are divided by this one, so the checks do not depend on how loud the test tone
  // is.
  const double full = Rms(Render(0.2));
  ASSERT_GT(full, 0.1);
  for (float v : {0.5f, 0.25f, 0.1f}) {
    SCOPED_TRACE(v);
    src.SetVolume(v);
    Render(0.05);  // the gain change ramps in over a few milliseconds
    EXPECT_NEAR(Rms(Render(0.2)) / full, v, 0.02);
  }
  // The source goes back to full volume first, so the 0.5 measured next comes from the listener
  // alone.
  src.SetVolume(1);
  AudioListener::SetVolume(0.5f);
  Render(0.05);
  EXPECT_NEAR(Rms(Render(0.2)) / full, 0.5, 0.02);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
}

TEST_F(Loopback, MuteIsSilentButTheSoundRunsOn) {
  auto& src = NewSource(Tone(1.0));
  src.Play();
  src.SetMute(true);
  Render(0.05);
  EXPECT_LT(Rms(Render(0.2)), 1e-6);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_GT(src.time(), 0.2f);  // the position moved on while muted
  src.SetMute(false);
  Render(0.05);
  EXPECT_GT(Rms(Render(0.1)), 0.1);
}

TEST_F(Loopback, LoopsContinueUntilTheLoopIsTurnedOff) {
  auto& src = NewSource(Tone(0.1));
  src.SetLoop(true);
  src.Play();
  auto out = Render(1.0);
  EXPECT_GT(Rms(out, 0.9, 1.0), 0.1);  // ten times the clip's length, still sounding
  EXPECT_TRUE(src.isPlaying());
  // Exactly ten passes have been rendered, so at most about one more pass may follow: 0.105 s is a
  // clip length plus a small margin.
  src.SetLoop(false);
  out = Render(0.3);
  EXPECT_LT(SoundingLength(out), 0.105);  // the current pass ends it
  // A voice whose sound ran out is given back during an engine frame, so the frame has to come
  // before the busy count is read.
  engine_.Frame();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(system_->stats().busy, 0);
}

TEST_F(Loopback, StopAndPause) {
  auto& src = NewSource(Tone(1.0));
  src.Play();
  Render(0.2);
  src.Pause();
  EXPECT_FALSE(src.isPlaying());
  const float at = src.time();
  // Measuring starts 0.01 s in, which leaves out the moment where the sound breaks off.
  EXPECT_LT(Rms(Render(0.2), 0.01), 1e-6);
  EXPECT_NEAR(src.time(), at, 1e-3);
  src.UnPause();
  EXPECT_TRUE(src.isPlaying());
  EXPECT_GT(Rms(Render(0.1)), 0.1);
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_LT(Rms(Render(0.2), 0.01), 1e-6);
  EXPECT_EQ(system_->stats().busy, 0);
}

TEST_F(Loopback, OneShotsLayerOnTheSourceAndStopWithIt) {
  auto& src = NewSource(Tone(1.0, 500, 0.3));
  src.Play();
  src.PlayOneShot(Tone(0.2, 1500, 0.3), 0.5f);
  src.PlayOneShot(Tone(0.2, 2500, 0.3));
  // The source's own clip and its two one-shots each take a voice.
  EXPECT_EQ(system_->stats().busy, 3);
  Render(0.3);
  engine_.Frame();
  EXPECT_EQ(system_->stats().busy, 1);  // the one-shots ended and gave back their voices
  EXPECT_TRUE(src.isPlaying());
  src.PlayOneShot(Tone(1.0, 1500));
  src.Stop();
  // The new one-shot lasts a full second, so silence here shows that Stop ended it and that it did
  // not just run out.
  EXPECT_LT(Rms(Render(0.2), 0.01), 1e-6);
  EXPECT_EQ(system_->stats().busy, 0);
}

TEST_F(Loopback, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
  auto& effect = NewSource(Tone(1.0, 800));
  auto& music = NewSource(Tone(1.0, 300));
  music.SetIgnoreListenerPause(true);
  // The order matters: the effect is already playing when the pause comes, while the music and the
  // one-shot are started during it. This covers both holding a running sound and holding back a
  // new one.
  effect.Play();
  AudioListener::SetPause(true);
  music.Play();
  effect.PlayOneShot(Tone(0.3, 1200));  // starts only when the pause ends
  Render(0.02);
  const double both = Rms(Render(0.2));
  // Muting the music takes away the one sound that may pass, so anything still heard would be a
  // leak from the paused effect or its one-shot.
  music.SetMute(true);
  Render(0.02);
  EXPECT_LT(Rms(Render(0.2)), 1e-6);  // only the music was heard
  EXPECT_GT(both, 0.1);
  EXPECT_TRUE(effect.isPlaying());  // held, not finished
  const float held = effect.time();
  AudioListener::SetPause(false);
  auto out = Render(0.2);
  EXPECT_GT(Rms(out, 0.02), 0.1);
  // Only the 0.2 s rendered after the pause count, so the effect goes on from where it was held.
  EXPECT_NEAR(effect.time(), held + 0.2f, 0.01);
}

TEST_F(Loopback, InactiveOrDestroyedSourcesAreSilent) {
  auto& idle = NewSource(Tone(1.0));
  idle.SetEnabled(false);
  idle.Play();
  EXPECT_FALSE(idle.isPlaying());
  auto& playing = NewSource(Tone(1.0));
  playing.Play();
  Render(0.1);
  eng::Destroy(&playing.gameObject());
  // The check comes after a full frame, by which time the destroyed object's voice must be free
  // again.
  engine_.Frame();
  EXPECT_LT(Rms(Render(0.2), 0.01), 1e-6);
  EXPECT_EQ(system_->stats().busy, 0);
}

TEST_F(Loopback, PlayOnAwakeStartsWhenEnabled) {
  GameObject* obj;
  AudioSource* src;
  {
    // The clip and playOnAwake are set after AddComponent, yet they must count when the source
    // wakes. The scope is closed before the first check for that reason.
    Engine::BuildScope scope;
    obj = &CreateObject("Engine sound");
    src = &obj->AddComponent<AudioSource>();
    src->SetClip(Tone(0.5));
    src->SetLoop(true);
    src->playOnAwake = true;
  }
  EXPECT_TRUE(src->isPlaying());
  obj->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  // Becoming active again starts the sound by itself, with no call to Play.
  obj->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
}

// Three voices, so that a fourth sound forces a choice.
class FewVoices : public Loopback {
 protected:
  FewVoices() : Loopback(3) {}
};

TEST_F(FewVoices, QuietestOneShotGivesWayAndLoopsAreNeverTaken) {
  // The loop is made the quietest sound of all: a choice by loudness alone would take its voice
  // first.
  auto& engineLoop = NewSource(Tone(0.5, 200));
  engineLoop.SetLoop(true);
  engineLoop.SetVolume(0.1f);
  engineLoop.Play();
  auto& quiet = NewSource(Tone(1.0));
  quiet.SetVolume(0.3f);
  quiet.Play();
  auto& loud = NewSource(Tone(1.0));
  loud.SetVolume(0.8f);
  loud.Play();
  ASSERT_EQ(system_->stats().busy, 3);

  auto& middle = NewSource(Tone(1.0));
  middle.SetVolume(0.5f);
  middle.Play();  // takes the quiet one's voice, not the (quieter) loop's
  EXPECT_TRUE(middle.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
  EXPECT_TRUE(engineLoop.isPlaying());
  EXPECT_TRUE(loud.isPlaying());

  auto& faint = NewSource(Tone(1.0));
  faint.SetVolume(0.2f);
  // At 0.2 it is louder than the loop at 0.1, but the loop may not be taken. The remaining sounds,
  // at 0.5 and 0.8, are both louder, so the newcomer gets no voice.
  faint.Play();  // quieter than every sound it could replace: dropped
  EXPECT_FALSE(faint.isPlaying());
  AudioStats s = system_->stats();
  EXPECT_EQ(s.stolen, 1);
  EXPECT_EQ(s.dropped, 1);
  // The stolen source's handle is stale: stopping it does not touch the new owner of the voice.
  quiet.Stop();
  EXPECT_TRUE(middle.isPlaying());
}

TEST_F(FewVoices, EqualLoudnessGivesWayByAge) {
  std::vector<AudioSource*> sources;
  // Four equal sounds meet three voices: the fourth takes the voice of the first, which has played
  // longest.
  for (int i = 0; i < 4; ++i) {
    sources.push_back(&NewSource(Tone(1.0)));
    sources.back()->Play();
  }
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying());
  EXPECT_TRUE(sources[3]->isPlaying());
}

TEST(AudioOutput, HeadlessRunIsSilentWithOneLineAndKeepsTime) {
  // The capture has to exist before the engine and its audio start, or it would miss the line
  // counted below.
  LogCapture log;
  Engine engine;  // headless by default
  auto& src = CreateObject("Speaker").AddComponent<AudioSource>();
  src.SetClip(Tone(0.25));
  src.Play();
  src.PlayOneShot(Tone(0.1));
  EXPECT_EQ(AudioSystem::Get().mode(), AudioSystem::Mode::Loopback);
  // Two sounds were started, but the notice appears once per run and not once per sound.
  EXPECT_EQ(log.Count("Audio: "), 1);
  EXPECT_TRUE(log.Has("Audio: headless run, sound is mixed silently"));
  engine.RunFrames(12);  // 0.2 s
  EXPECT_TRUE(src.isPlaying());
  // 18 frames make 0.3 s in all, past the clip's 0.25 s, whereas the 12 before were still short of
  // it.
  engine.RunFrames(6);
  EXPECT_FALSE(src.isPlaying());
}

TEST(AudioOutput, WithoutOpenAlVoicesRunOnTheirOwnClock) {
  Engine engine;
  AudioOptions o;
  o.output = AudioOptions::Output::Silent;
  AudioSystem& sys = AudioSystem::Attach(o);
  EXPECT_EQ(sys.mode(), AudioSystem::Mode::Silent);
  auto& src = CreateObject("Speaker").AddComponent<AudioSource>();
  src.SetClip(Tone(0.25));
  src.SetPitch(2);
  src.Play();
  engine.RunFrames(6);  // 0.1 s at double speed: 0.2 s of the clip
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.2f, 0.02f);
  // Nine frames are 0.15 s, or 0.3 s of the clip at double speed, which is beyond its 0.25 s.
  engine.RunFrames(3);
  EXPECT_FALSE(src.isPlaying());
  // Rendering still gives a full buffer in this mode: 100 frames of two channels are 200 samples.
  EXPECT_EQ(sys.Render(100).size(), 200u);
}

}  // namespace
