// The main menu's rules on a small menu of its own: entry counting, level states, buying (with
// the balance checked again on "Yes"), entering, the carousel's drag, snap, tap and scale, the
// options, the rewarded video hook and the social page.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "camera_fx/EffectsManager.h"
#include "content/ui/HudPrefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/UriOpener.h"
#include "engine/render/Camera.h"
#include "game/Economy.h"
#include "game/SavedKeys.h"
#include "tests/menu/MenuFixture.h"
#include "tests/net/TestServer.h"
#include "ui/DialogWindow.h"
#include "ui/RewardedVideo.h"
#include "ui/ScrollButton.h"
#include "ui/ScrollController.h"

namespace menutest {
namespace {

using sh::ScrollLevelButtonState;
namespace keys = sh::keys;

constexpr float kSpacing = 5;

// A camera of size 5 at the origin, a world carousel of five levels 5 units apart, the menu
// component and the dialog.
class MenuTest : public MenuFixture {
 protected:
  void Build(std::vector<int> prices = {0, 250, 600, 1000, 1500}) {
    engine_->scenes().LoadSceneNow("MenuRules", [this, prices](eng::Scene&) {
      eng::GameObject& camera = eng::CreateObject("Camera");
      camera.transform().SetPosition({0, 0, -10});
      camera.AddComponent<eng::Camera>().orthographicSize = 5;
      eng::GameObject& carousel = eng::CreateObject("Carousel");
      scroll_ = &carousel.AddComponent<sh::ScrollController>();
      scroll_->scrollZone = {40, 6};
      eng::GameObject& strip = eng::CreateObject("Strip", &carousel.transform());
      for (size_t i = 0; i < prices.size(); ++i) {
        eng::GameObject& b = eng::CreateObject("Level " + std::to_string(i), &strip.transform());
        b.transform().SetLocalPosition({kSpacing * static_cast<float>(i), 0, 0});
        auto& button = b.AddComponent<sh::ScrollButton>();
        button.levelID = static_cast<int>(i);
        button.levelPrice = prices[i];
        scroll_->buttons.emplace_back(&button);
      }
      eng::GameObject& menuObject = eng::CreateObject("Menu");
      menu_ = &menuObject.AddComponent<sh::MainMenuCanvas>();
      for (auto& b : scroll_->buttons) menu_->levelsButtons.push_back(b);
      scroll_->selected = scroll_->buttons.front();
      sh::content::BuildDialog(menuObject);
    });
    engine_->Frame();
    // Sounds are accepted after the first second of a scene; the clips need not be loaded.
    for (const char* name : {"click", "purchase", "no-money"}) sh::EffectsManager::instance().RegisterSound(name, nullptr);
    engine_->RunGameSeconds(1.1);
  }
  sh::ScrollButton& Button(int i) { return *scroll_->buttons[static_cast<size_t>(i)]; }
  static int Pref(const std::string& key) { return eng::Preferences::GetInt(key, 0); }
  int Played(const std::string& name) const {
    int n = 0;
    for (const auto& s : sh::EffectsManager::instance().playedSounds()) n += s.name == name;
    return n;
  }
  // Snaps the strip so that button i sits in the middle and is selected.
  void Centre(int i) {
    scroll_->SetContentX(-kSpacing * static_cast<float>(i));
    scroll_->selected = scroll_->buttons[static_cast<size_t>(i)];
    engine_->Frame();
  }

  sh::ScrollController* scroll_ = nullptr;
  sh::MainMenuCanvas* menu_ = nullptr;
};

TEST_F(MenuTest, ProgramStartsAreCountedOnceEachAndBloodComesOnWithTheSecond) {
  Build();
  EXPECT_EQ(Pref(keys::entered_game), 1);
  EXPECT_EQ(Pref(keys::blood_enabled), 0);
  Build();  // the menu again in the same program run: not counted
  EXPECT_EQ(Pref(keys::entered_game), 1);
  StartEngine();
  Build();
  EXPECT_EQ(Pref(keys::entered_game), 2);
  EXPECT_EQ(Pref(keys::blood_enabled), 1);
  eng::Preferences::SetInt(keys::blood_enabled, 0);
  StartEngine();
  Build();
  EXPECT_EQ(Pref(keys::entered_game), 3);
  EXPECT_EQ(Pref(keys::blood_enabled), 0) << "only the second start switches it on";
}

TEST_F(MenuTest, LevelStatesFollowTheSavedProgressAndTheBalance) {
  Build();
  struct Case {
    int level, progress, balance;
    ScrollLevelButtonState before, expected;
  };
  const Case cases[] = {
      {0, 0, 0, ScrollLevelButtonState::locked, ScrollLevelButtonState::unlocked},  // level 0 is always open
      {0, 7, 0, ScrollLevelButtonState::locked, ScrollLevelButtonState::unlocked},
      {3, 0, 1000, ScrollLevelButtonState::locked, ScrollLevelButtonState::locked_can_purchase},  // exactly
      {3, 0, 999, ScrollLevelButtonState::locked_can_purchase, ScrollLevelButtonState::locked},
      {3, 1, 0, ScrollLevelButtonState::locked, ScrollLevelButtonState::unlocked},
      {3, 5, 0, ScrollLevelButtonState::locked_can_purchase, ScrollLevelButtonState::locked_can_purchase},
  };
  for (const Case& c : cases) {
    eng::Preferences::SetInt(keys::level_progress(c.level), c.progress);
    sh::Economy::instance().SetMoney(c.balance);
    Button(c.level).SetState(c.before);
    menu_->UpdateLevelButtons();
    EXPECT_EQ(Button(c.level).state(), c.expected) << "level " << c.level << " progress " << c.progress
                                                   << " balance " << c.balance;
  }
  EXPECT_TRUE(Button(3).lockedGroup.get() == nullptr);  // no looks in this menu: states only
}

TEST_F(MenuTest, BuyingAtExactlyThePriceLeavesNothingAndIsSaved) {
  Build();
  sh::Economy::instance().SetMoney(1000);
  menu_->UpdateLevelButtons();
  ASSERT_EQ(Button(3).state(), ScrollLevelButtonState::locked_can_purchase);
  menu_->LevelButtonClick(Button(3));
  engine_->RunFrames(30);
  auto& dialog = *sh::DialogWindow::instance.get();
  EXPECT_EQ(dialog.dialogText->text, "Buy?");
  Click("Yes Button");
  EXPECT_EQ(sh::Economy::instance().money(), 0);
  EXPECT_EQ(Button(3).state(), ScrollLevelButtonState::unlocked);
  EXPECT_EQ(Pref(keys::level_progress(3)), 1);
  EXPECT_EQ(Played("purchase"), 1);
  // "No" buys nothing.
  sh::Economy::instance().SetMoney(600);
  menu_->UpdateLevelButtons();
  menu_->LevelButtonClick(Button(2));
  engine_->RunFrames(30);
  Click("No Button");
  EXPECT_EQ(sh::Economy::instance().money(), 600);
  EXPECT_EQ(Button(2).state(), ScrollLevelButtonState::locked_can_purchase);
}

TEST_F(MenuTest, YesChecksTheBalanceAgainAndNeverBuysTwice) {
  Build();
  sh::Economy::instance().SetMoney(1000);
  menu_->UpdateLevelButtons();
  // The dialog for level 3 is open while the balance drops (another purchase, a shop).
  menu_->LevelButtonClick(Button(3));
  engine_->RunFrames(30);
  sh::Economy::instance().SetMoney(400);
  Click("Yes Button");
  EXPECT_EQ(sh::Economy::instance().money(), 400) << "never negative";
  EXPECT_EQ(Pref(keys::level_progress(3)), 0);
  EXPECT_EQ(Button(3).state(), ScrollLevelButtonState::locked);
  EXPECT_EQ(Played("no-money"), 1);

  // Two presses of "Yes" before the dialog has faded out charge once.
  sh::Economy::instance().SetMoney(1000);
  menu_->UpdateLevelButtons();
  menu_->LevelButtonClick(Button(2));
  engine_->RunFrames(30);
  eng::GameObject& yes = Find("Yes Button");
  Click(yes);
  Click(yes);
  EXPECT_EQ(sh::Economy::instance().money(), 400);
  EXPECT_EQ(Pref(keys::level_progress(2)), 1);
}

TEST_F(MenuTest, LockedLevelsOnlyRefuseAndOpenOnesAreEnteredWithAQuarterOfThePriceSaved) {
  Build({250, 250});
  sh::Economy::instance().SetMoney(0);
  menu_->UpdateLevelButtons();
  menu_->LevelButtonClick(Button(1));
  EXPECT_EQ(Played("no-money"), 1);
  EXPECT_FALSE(engine_->scenes().hasPendingLoad());
  menu_->LevelButtonClick(Button(0));  // level 0, here priced 250
  EXPECT_EQ(Pref(keys::rewarded_money), 62);
  engine_->Frame();
  EXPECT_EQ(engine_->scenes().activeScene().buildIndex(), 1) << "level 0 is scene 1";
}

TEST_F(MenuTest, TheCarouselScalesButtonsByTheirDistanceFromTheCentre) {
  Build();
  struct Case {
    float x, scale;
  };
  for (const Case& c : {Case{0, 4}, Case{1.875f, 3}, Case{3.75f, 2}, Case{-3.75f, 2}, Case{10, 2}})
    EXPECT_FLOAT_EQ(scroll_->ScaleAt(c.x), c.scale) << c.x;
  engine_->Frame();
  EXPECT_FLOAT_EQ(Button(0).transform().localScale().x, 4.f);
  EXPECT_FLOAT_EQ(Button(1).transform().localScale().y, 2.f);
}

TEST_F(MenuTest, ReleasingADragSnapsToTheNearestOrTurnsOnePage) {
  Build();
  struct Case {
    int selected;
    float drag;  // world units, negative to the left
    int chosen;
  };
  const Case cases[] = {
      {2, -1, 2},   // short: back to the same button
      {2, -2, 3},   // two units left, same button nearest: the next one comes in
      {2, 2, 1},    // two units right: the previous one
      {2, -4, 3},   // far enough that the neighbour is nearest
      {4, -2, 4},   // the ends hold
      {0, 2, 0},
      {2, 1.4f, 2},
  };
  for (const Case& c : cases) {
    Centre(c.selected);
    scroll_->Press({0, 0});
    scroll_->Drag({c.drag, 0});
    scroll_->Release();
    EXPECT_EQ(scroll_->selected.get(), &Button(c.chosen)) << "from " << c.selected << " drag " << c.drag;
    engine_->RunFrames(60);  // the 0.7 s snap
    EXPECT_FALSE(scroll_->snapping());
    EXPECT_NEAR(scroll_->ButtonX(Button(c.chosen)), 0.f, 1e-3f);
    EXPECT_NEAR(scroll_->offset, scroll_->ContentX(), 1e-3f);
  }
}

TEST_F(MenuTest, TheScriptedPointerDragsTheCarouselInsideItsZoneOnly) {
  Build();
  auto* cam = eng::Camera::main();
  auto screen = [cam](float x) {
    const eng::Vec3 s = cam->WorldToScreenPoint({x, 0, 0});
    return eng::Vec2{s.x, s.y};
  };
  Drag(screen(2), screen(-4));  // six units left: button 1 is nearest
  engine_->RunFrames(60);
  EXPECT_EQ(scroll_->selected.get(), &Button(1));
  EXPECT_NEAR(scroll_->ButtonX(Button(1)), 0.f, 1e-3f);
  // A press outside the zone (above it) moves nothing.
  const eng::Vec3 above = cam->WorldToScreenPoint({0, 4.5f, 0});
  Drag({above.x, above.y}, {above.x - 200, above.y});
  engine_->RunFrames(60);
  EXPECT_EQ(scroll_->selected.get(), &Button(1));
}

TEST_F(MenuTest, ATapOpensTheCentredLevelOnlyIfThePointerMovedLessThanThirtyPixels) {
  Build();
  int taps = 0;
  for (auto& b : scroll_->buttons) b->onClick = [&taps](sh::ScrollButton&) { ++taps; };
  struct Case {
    int button;
    float travel;
    int taps;
  };
  for (const Case& c : {Case{0, 0, 1}, Case{0, 29.9f, 1}, Case{0, 30, 0}, Case{0, 45, 0}, Case{1, 0, 0}}) {
    taps = 0;
    Button(c.button).PressDown({100, 100});
    Button(c.button).PressUp({100 + c.travel * 0.6f, 100 + c.travel * 0.8f});
    EXPECT_EQ(taps, c.taps) << "button " << c.button << " travel " << c.travel;
  }
}

TEST_F(MenuTest, OptionsSwitchTheSoundAndKeepTheCameraSize) {
  Build();
  eng::GameObject& on = eng::CreateObject("On");
  eng::GameObject& off = eng::CreateObject("Off");
  menu_->soundOnImage = &on;
  menu_->soundOffImage = &off;
  menu_->UpdateOptions();
  EXPECT_TRUE(on.activeSelf());
  EXPECT_FALSE(off.activeSelf());
  menu_->SwitchSound();
  EXPECT_EQ(Pref(keys::sound_on), 0);
  EXPECT_FALSE(on.activeSelf());
  EXPECT_TRUE(off.activeSelf());
  eng::Preferences::SetInt(keys::sound_on, 2);  // anything but 1 reads as off: switching turns it on
  menu_->SwitchSound();
  EXPECT_EQ(Pref(keys::sound_on), 1);
  menu_->SetCameraSize(13.5f);
  EXPECT_FLOAT_EQ(eng::Preferences::GetFloat(keys::camera_size, 0), 13.5f);
}

TEST_F(MenuTest, TheRewardedVideoGoesThroughTheInstalledShowerOnly) {
  Build();
  sh::Economy::instance().SetMoney(100);
  menu_->AddCoins();  // nothing wired: logged, no reward
  EXPECT_EQ(sh::Economy::instance().money(), 100);
  sh::RewardedVideo::SetShower([](sh::RewardedVideo::Reward reward) { reward(); });
  menu_->AddCoins();
  sh::RewardedVideo::SetShower({});
  EXPECT_EQ(sh::Economy::instance().money(), 600);
  menu_->SetCheatMoney();
  EXPECT_EQ(sh::Economy::instance().money(), 100000000);
}

TEST_F(MenuTest, TheSocialPageOpensTheFetchedAddressOrTheFallbackAndOnlyAllowedSchemes) {
  testing_net::TestServer server;
  server.server().Get("/page.txt", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("https://social.example/stickman\n", "text/plain");
  });
  server.server().Get("/bad.txt", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("javascript:alert(1)", "text/plain");
  });
  server.Start();
  Build();
  std::vector<std::string> opened;
  eng::UriOpener::SetSystemOpener([&opened](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  menu_->socialPageFallbackUrl = "https://fallback.example/";
  struct Case {
    std::string path;
    std::string expected;  // empty: nothing opened
  };
  const Case cases[] = {
      {"/page.txt", "https://social.example/stickman"},
      {"/missing.txt", "https://fallback.example/"},  // 404: its error page is not opened
      {"", "https://fallback.example/"},              // no address file set
      {"/bad.txt", ""},                               // refused by the scheme allowlist
  };
  for (const Case& c : cases) {
    opened.clear();
    menu_->socialPageAddressUrl = c.path.empty() ? "" : server.Url(c.path);
    menu_->OpenFaceBookButton();
    // Frames until the download has been handed back (wall time: the server answers on its own
    // thread), then a few more for the routine to open what it got.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    engine_->Frame();
    while (eng::HttpClient::Get().openRequests() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      engine_->Frame();
    }
    engine_->RunFrames(3);
    if (c.expected.empty()) EXPECT_TRUE(opened.empty()) << c.path;
    else EXPECT_EQ(opened, std::vector<std::string>{c.expected}) << c.path;
  }
  // With neither address set (the default) nothing is fetched or opened.
  opened.clear();
  menu_->socialPageAddressUrl.clear();
  menu_->socialPageFallbackUrl.clear();
  menu_->OpenFaceBookButton();
  engine_->RunFrames(3);
  EXPECT_TRUE(opened.empty());
  eng::UriOpener::SetSystemOpener({});
  server.Stop();
}

}  // namespace
}  // namespace menutest
