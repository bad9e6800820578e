// The HUD on level 0 as a player uses it: the pointer and the keys on the real controls.
#include <SDL.h>

#include <functional>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/levels/LevelScene.h"
#include "ui/CustomButton.h"
#include "ui/InGameCanvas.h"

namespace hudtest {
namespace {

using eng::Input::KeyCode;
using sh::InGameCanvas;

// Every helper looks its control up through InGameCanvas::instance at the moment of the call,
// because LoadLevel0 runs once per case and a stored reference or screen position would belong to
// the earlier HUD.
class HudOnLevel : public leveltest::LevelScene {
 protected:
  void SetUp() override {
    LevelScene::SetUp();
    // SDL keeps one event queue for the whole process, so key events left from before this test
    // could otherwise be read as its own Enter presses.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  static eng::Vec2 CentreOf(eng::GameObject& o) {
    auto c = eng::ui::RectTransform::Of(o).GetScreenCorners();
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 40) and (300,
    // 80) give (200, 60).
    return (c[0] + c[2]) * 0.5f;
  }
  static InGameCanvas& Hud() { return *InGameCanvas::instance; }
  static bool Shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
  static eng::Vec2 Gas() { return CentreOf(Hud().gasButton->gameObject()); }
  static eng::Vec2 Jump() { return CentreOf(*Hud().dismountButton); }
  // A key as the window reports it.
  static void PushKey(SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
};

TEST_F(HudOnLevel, TheJumpButtonLeavesWithTheDismountHoweverItWasUsed) {
  struct Case {
    const char* what;
    bool aims;  // whether the arrow is started
    std::function<void(HudOnLevel&)> use;  // run 1.5 s into the ride, with the gas held by the pointer
  };
  const Case cases[] = {
      {"never pressed", false, [](HudOnLevel&) {}},
      {"the pointer lets go of the gas and presses the jump within one frame", true,
       [](HudOnLevel&) {
         eng::Input::ScriptPointer(Gas(), false);
         // No frame runs between the release and this press, so the HUD has to cope with the
         // pointer leaving one button and landing on another at once. The gas is pressed again at
         // the end so that the ride still reaches the barrier.
         eng::Input::ScriptPointer(Jump(), true);
         eng::Engine::Get().RunGameSeconds(0.3);
         eng::Input::ScriptPointer(Jump(), false);
         eng::Engine::Get().Frame();
         eng::Input::ScriptPointer(Gas(), true);
       }},
      {"Enter tapped within one frame", true,
       [](HudOnLevel&) {
         PushKey(SDLK_RETURN, true);
         // Both events wait in the queue for the same frame. Code that looked only at whether
         // Enter is down after the events are read would miss this tap.
         PushKey(SDLK_RETURN, false);
         eng::Engine::Get().Frame();
       }},
      {"Enter held through the wheel break", true, [](HudOnLevel&) { PushKey(SDLK_RETURN, true); }},
  };
  for (const Case& c : cases) {
    LoadLevel0();
    eng::Input::ScriptPointer(Gas(), true);
    engine_->RunGameSeconds(1.5);
    ASSERT_TRUE(Shown(Hud().dismountButton)) << c.what;
    c.use(*this);
    ASSERT_TRUE(engine_->RunUntil([] { return AnyWheelDetached(); }, 60 * 30)) << c.what;
    EXPECT_EQ(Arrow().rotationStarted, c.aims) << c.what;
    // The button fades rather than vanishing, so it gets 60 frames after the break before it must
    // be gone.
    engine_->RunFrames(60);
    EXPECT_FALSE(Shown(Hud().dismountButton)) << c.what;
    eng::Input::ScriptPointer(Gas(), false);
    // Sent in every case, though only two of them press Enter. It ends the held key before the
    // next case, and letting go must not bring the button back.
    PushKey(SDLK_RETURN, false);
    engine_->Frame();
    EXPECT_FALSE(Shown(Hud().dismountButton)) << c.what;
  }
}

}  // namespace
}  // namespace hudtest
