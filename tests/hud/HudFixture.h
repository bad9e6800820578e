#pragma once
// A headless engine with a temporary data folder and a render device; helpers to press the
// scripted pointer on UI elements and to let fades finish.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "camera_fx/EffectsManager.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TempDir.h"

namespace hudtest {

class HudFixture : public ::testing::Test {
 protected:
  static eng::EngineConfig Config() { return testsupport::FreshDataDirConfig("hud-test"); }
  void SetUp() override {
    engine_ = std::make_unique<eng::Engine>(Config());
    ASSERT_NE(eng::RenderDevice::Get(), nullptr);
    eng::ui::EventSystem::Get();
  }
  void TearDown() override {
    eng::Input::ClearScript();
    eng::SystemInfo::SetLanguageOverride("");
    engine_.reset();
  }

  // The screen point of an element's centre.
  static eng::Vec2 CentreOf(eng::GameObject& o) {
    auto c = eng::ui::RectTransform::Of(o).GetScreenCorners();
    return (c[0] + c[2]) * 0.5f;
  }
  void PointerTo(eng::Vec2 at, bool pressed) {
    eng::Input::ScriptPointer(at, pressed);
    engine_->Frame();
  }
  void Click(eng::GameObject& o) {
    const eng::Vec2 at = CentreOf(o);
    PointerTo(at, true);
    PointerTo(at, false);
  }
  // Long enough for every fade (0.3 s of real time) to end.
  void SettleFades() { engine_->RunFrames(30); }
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

  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace hudtest
