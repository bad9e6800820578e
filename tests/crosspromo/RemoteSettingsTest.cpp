// The remote settings document read at start-up, against a local server: only a document with
// "lockApp": true silences the scene and starts the cross-promotion.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "crosspromo/CrossPromoManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpSettings.h"
#include "foundation/BuildSettings.h"
#include "game/GameInitializer.h"
#include "tests/crosspromo/PromoServer.h"
#include "tests/support/TempDir.h"

namespace {
using namespace sh;
using testing_promo::Fault;

const std::string kDocument = "/StickmanHurtle/stickman-hurtle.json";

// Runs the start scene once per simulated host and reads the outcome from the log, the music
// source and the promotion object. Tests call UseSettingsHost first, then open a log capture, then
// StartScene, so that the host is set and the log is listening before the initializer becomes
// active.
class RemoteSettings : public ::testing::Test {
 protected:
  RemoteSettings() : engine_(testsupport::FreshDataDirConfig("remote-settings")) {
    eng::HttpSettings http = eng::Http::Settings();
    // Shorter than the 1.2 seconds a slow answer sleeps, so that request runs into the time-out.
    http.timeoutSeconds = 0.5;
    eng::Http::SetSettings(http);
    // The first path segment plays the host: one server holds a different document, or failure,
    // under the same document path.
    server_.Serve("/lock" + kDocument, R"({"lockApp": true})");
    server_.Serve("/unlock" + kDocument, R"({"lockApp": false, "faceBookLink": "x"})");
    server_.Serve("/silent" + kDocument, R"({"faceBookLink": "y", "unknown": [1, 2]})");
    server_.Serve("/broken" + kDocument, "oops", 500);
    server_.Serve("/slow" + kDocument, R"({"lockApp": true})", 200, Fault::slow);
    server_.Serve("/truncated" + kDocument, R"({"lockApp": true, "faceBookLink": "a long enough value"})", 200,
                  Fault::truncated);
    server_.Serve("/malformed" + kDocument, R"({"lockApp": tr)");
    server_.Serve("/wrong-type" + kDocument, R"({"lockApp": "yes please"})");
  }
  // The HTTP settings are process-wide; without this the half-second time-out would carry over
  // into later tests.
  ~RemoteSettings() override { eng::Http::SetSettings(eng::HttpSettings{}); }

  void UseSettingsHost(const std::string& host) {
    BuildSettings s = BuildSettings::Get();
    s.settingsUrl = host;
    // With no promotion server the manager stops at a log line, which the lock test looks for as
    // proof that it was asked to run.
    s.crossPromoBaseUrl.clear();
    BuildSettings::Override(s);
  }

  // The start scene: music playing, the promotion manager on an inactive object, the initializer.
  void StartScene() {
    music_ = &eng::CreateObject("Music").AddComponent<eng::AudioSource>();
    music_->SetVolume(0.8f);
    music_->SetLoop(true);
    auto& promo = eng::CreateObject("CrossPromo");
    promo.SetActive(false);
    promo_ = &promo.AddComponent<CrossPromoManager>();
    auto& init = eng::CreateObject("GameInitializer");
    // Inactive until crossPromoManager is set, so the initializer is never active without its
    // manager.
    init.SetActive(false);
    initializer_ = &init.AddComponent<GameInitializer>();
    initializer_->crossPromoManager = promo_;
    init.SetActive(true);
  }

  // Frames until the document was decided on (in real time, as the request is real).
  void WaitForDecision(const eng::LogCapture& log) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The document itself is logged too, but there a quote stands between the name and the colon,
    // so it doesn't match. Only the decision line, such as "lockApp: false", ends the wait, and
    // failed requests must write one as well.
    while (!log.Contains("lockApp:") && std::chrono::steady_clock::now() < until) {
      engine_.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(log.Contains("lockApp:"));
    engine_.RunFrames(2);
  }

  eng::Engine engine_;
  testing_promo::PromoServer server_;
  // Not owned here; StartScene points these at the newest objects each time it runs.
  eng::AudioSource* music_ = nullptr;
  CrossPromoManager* promo_ = nullptr;
  GameInitializer* initializer_ = nullptr;
};

TEST_F(RemoteSettings, TheLockDocumentSilencesTheSceneAndStartsThePromotion) {
  UseSettingsHost(server_.Url("/lock"));
  eng::LogCapture log;
  StartScene();
  WaitForDecision(log);
  EXPECT_TRUE(log.Has("{\"lockApp\": true}")) << "the document is logged as it came";
  EXPECT_TRUE(log.Has("lockApp: true"));
  EXPECT_TRUE(initializer_->locked());
  EXPECT_TRUE(music_->mute());
  // StartScene set 0.8, so the lock has to bring the volume to zero besides muting the source.
  EXPECT_EQ(music_->volume(), 0.f);
  EXPECT_TRUE(promo_->gameObject().activeSelf()) << "the promotion's object is switched on";
  EXPECT_TRUE(log.Contains("no promotion server is configured")) << "and asked to run";
  EXPECT_EQ(server_.Hits("/lock" + kDocument), 1) << "one request per start";
}

TEST_F(RemoteSettings, AHostGivenWithATrailingSlashAsksTheSameDocument) {
  // The server matches paths exactly: if the slash were doubled in the request, the answer would
  // be 404 and the game would stay unlocked.
  UseSettingsHost(server_.Url("/lock/"));
  eng::LogCapture log;
  StartScene();
  WaitForDecision(log);
  EXPECT_TRUE(initializer_->locked());
}

TEST_F(RemoteSettings, EveryOtherAnswerLeavesTheGameUnlocked) {
  struct Case {
    std::string host;
    const char* log;
  };
  // Three kinds of answer: documents that read well but don't lock (a missing lockApp counts as
  // false), requests that fail (status, time-out, cut body, closed port), and text that arrives
  // but doesn't map to the record.
  const Case cases[] = {
      {server_.Url("/unlock"), "lockApp: false"},
      {server_.Url("/silent"), "lockApp: false"},
      {server_.Url("/missing"), "HTTP 404"},
      {server_.Url("/broken"), "HTTP 500"},
      {server_.Url("/slow"), "did not load"},
      {server_.Url("/truncated"), "did not load"},
      {server_.Url("/malformed"), "lockApp: false (no settings document)"},
      {server_.Url("/wrong-type"), "lockApp: false (no settings document)"},
      {"http://127.0.0.1:" + std::to_string(testing_net::ClosedPort()), "did not load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    UseSettingsHost(c.host);
    // A fresh capture per case: with a shared one, the previous case's decision line would end the
    // wait at once.
    eng::LogCapture log;
    StartScene();
    WaitForDecision(log);
    EXPECT_TRUE(log.Contains(c.log));
    EXPECT_FALSE(initializer_->locked());
    EXPECT_FALSE(music_->mute());
    EXPECT_EQ(music_->volume(), 0.8f);
    EXPECT_FALSE(promo_->gameObject().activeSelf());
  }
}

TEST_F(RemoteSettings, NoConfiguredHostMeansNoRequest) {
  UseSettingsHost("");
  eng::LogCapture log;
  StartScene();
  // There is no request to wait for in real time, so a few frames are enough.
  engine_.RunFrames(5);
  EXPECT_EQ(log.Count("no settings server is configured"), 1);
  EXPECT_FALSE(initializer_->locked());
  EXPECT_EQ(music_->volume(), 0.8f);
}

TEST_F(RemoteSettings, SoundsMadeAfterTheLockAreNotSilenced) {
  UseSettingsHost(server_.Url("/lock"));
  eng::LogCapture log;
  StartScene();
  WaitForDecision(log);
  // Created once the lock is decided. Keeping 0.5 over two more frames shows that the lock
  // silences the sources present at that moment and isn't applied again each frame.
  auto& later = eng::CreateObject("LaterEffect").AddComponent<eng::AudioSource>();
  later.SetVolume(0.5f);
  engine_.RunFrames(2);
  EXPECT_EQ(later.volume(), 0.5f);
  EXPECT_FALSE(later.mute());
}

}  // namespace
