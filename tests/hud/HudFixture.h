#pragma once
// A headless engine with a fresh data folder and a render device (testsupport::CanvasFixture),
// and the HUD's sound checks: the quiet first second and the counted clicks.
#include "camera_fx/EffectsManager.h"
#include "tests/support/CanvasFixture.h"
#include "tests/support/TempDir.h"

namespace hudtest {

class HudFixture : public testsupport::CanvasFixture {
 protected:
  static eng::EngineConfig Config() { return testsupport::FreshDataDirConfig("hud-test"); }
  void SetUp() override { StartEngine(Config()); }

  // Sounds are accepted only after the first second of a scene.
  void PassQuietSecond() {
    sh::EffectsManager::instance().RegisterSound("click", nullptr);
    engine_->RunGameSeconds(1.1);
  }
  int Clicks() const {
    int n = 0;
    for (const auto& s : sh::EffectsManager::instance().playedSounds())
      if (s.name == "click" && s.settings.volume == 0.05f && s.settings.pitch == 1.f) ++n;
    return n;
  }
};

}  // namespace hudtest
