/*
 * Runs the main menu: its pages, options, balance and the buying and loading of levels, with two
 * vehicles driving as a demonstration. Lasting state is in the preferences and in Economy, and the
 * buttons and texts are derived from them again after a change. A level click acts on the state
 * UpdateLevelButtons last gave the button, and PurchaseLevel checks bought state and balance again
 * before it takes money. Awake notes the camera's resting height, which GotoLevelsMenu later
 * returns to, and Start settles which sounds are heard.
 */
#include "ui/MainMenuCanvas.h"

#include <algorithm>
#include <cctype>

#include "camera_fx/EffectsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/net/HttpRequest.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/UIFader.h"
#include "foundation/URIOpener.h"
#include "game/Economy.h"
#include "game/GameController.h"
#include "game/SavedKeys.h"
#include "game/SlowmotionManager.h"
#include "ui/BestScores.h"
#include "ui/BloodSwitchButton.h"
#include "ui/DialogWindow.h"
#include "ui/Localization.h"
#include "ui/MoveTween.h"
#include "ui/RewardedVideo.h"
#include "ui/ScrollButton.h"
#include "ui/UsageStatistics.h"
#include "vehicles/VehicleController.h"

namespace sh {

eng::Ref<MainMenuCanvas> MainMenuCanvas::instance;

namespace {

void PlayClick() { EffectsManager::instance().PlaySoundOnce("click", {0.05f, 1.f}, 0.f); }

// Exactly 1 means on; any other stored number counts as off.
bool SoundOn() { return eng::Preferences::GetInt(keys::sound_on, keys::defaults::sound_on) == 1; }

std::string Trimmed(const std::string& s) {
  // The unsigned char casts are needed because isspace is undefined for negative values, which
  // bytes of non-ASCII text can be. Text of spaces alone ends with b equal to e and gives an empty
  // string.
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace

void MainMenuCanvas::Awake() {
  instance = this;
  // An Awake that finds the flag set leaves the entry counter alone.
  if (!gameEnterIsCounted) {
    gameEnterIsCounted = true;
    const int entered = eng::Preferences::GetInt(keys::entered_game, keys::defaults::entered_game);
    // Blood is switched on at the one entry that finds the counter at 1. The counter then moves to
    // 2, so a later choice by the player is not overwritten.
    if (entered == 1) eng::Preferences::SetInt(keys::blood_enabled, 1);
    eng::Preferences::SetInt(keys::entered_game, entered + 1);
    eng::Preferences::Save();
  }
  // Comes after the block above, which may just have changed the setting the button displays.
  if (bloodSwitchButton) bloodSwitchButton->UpdateState();
  if (menuCamera) startY = menuCamera->transform().position().y;
  // Setting the value without notice keeps SetCameraSize from saving back what was just read.
  if (cameraSizeSlider)
    cameraSizeSlider->SetValueWithoutNotify(eng::Preferences::GetFloat(keys::camera_size, keys::defaults::camera_size));
  SetSceneAudioMuted(!SoundOn());
}

void MainMenuCanvas::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void MainMenuCanvas::SetSceneAudioMuted(bool muted) {
  for (eng::AudioSource* source : eng::Engine::Get().FindObjectsOfType<eng::AudioSource>(true)) {
    // Objects that outlive the scene are skipped, since a mute set on them here would follow them
    // into the levels.
    if (eng::Engine::Get().IsPersistent(source->gameObject().transform().root().gameObject())) continue;
    source->SetMute(muted);
  }
}

UsageStatistics& MainMenuCanvas::Statistics() {
  // The client is created on first use and kept, so Start and LoadLevel report through the same
  // one.
  if (!usageStatistics) usageStatistics = UsageStatistics::Client();
  return *usageStatistics;
}

void MainMenuCanvas::Start() {
  ShowMoneyText();
  (void)EffectsManager::instance();
  // Everything in the scene is silenced first and the music alone is let back in, so the
  // demonstration vehicles make no noise even with sound on.
  SetSceneAudioMuted(true);
  if (musicAudioSource && SoundOn()) musicAudioSource->SetMute(false);
  Statistics().StartReporting();
  Statistics().ReportScreen("Menu");
}

void MainMenuCanvas::Update() {
  // The demonstration: both vehicles at full throttle.
  if (GameController* game = GameController::instance.get()) {
    // Set every frame, so a vehicle that takes the place of the controller's current one also gets
    // the demonstration torque.
    if (VehicleController* v = game->vehicleController.get()) v->maxMotorTorque = kDemoMotorTorque;
    game->VehicleInput(1.f);
  }
  if (VehicleController* enemy = enemyController.get()) {
    // The second vehicle is driven directly, not through the game controller; apart from the
    // throttle its input keeps the default values.
    VehicleInput input;
    input.motorPercent = 1;
    enemy->VehicleInput(input);
    enemy->maxMotorTorque = kDemoMotorTorque;
  }
}

// A null target means the menu's own object, so the groups passed by GotoLevelsMenu and
// OpenOptions need to be set for the fade to stay within one page.
void MainMenuCanvas::FadeAlpha(bool inOrOut, eng::GameObject* target) {
  UIFader::instance().Fade(
      FadeSettings::ForPanel(inOrOut, target ? *target : gameObject(), kFadeTime, kFadeTime, fadeExceptions));
}

void MainMenuCanvas::GotoLevelsMenu(bool toLevels) {
  float goal = startY;
  if (toLevels) {
    FadeAlpha(false, menuGroup.get());
    FadeAlpha(true, levelButtonsGroup.get());
    // Prices are compared with the balance again on each visit, because money may have come in
    // since the last one.
    UpdateLevelButtons();
    UpdateLevelMoneyText();
    goal = targetY;
  } else {
    FadeAlpha(true, menuGroup.get());
    FadeAlpha(false, levelButtonsGroup.get());
  }
  PlayClick();
  if (!menuCamera) return;
  // A new move replaces one still running, from where the camera is now.
  if (cameraMove_.running()) StopRoutine(cameraMove_);
  // The move is relative, so it is measured from the present height. With startY 0 and targetY 10,
  // turning back when the camera is at 6 gives -6 and still ends at 0.
  const float dy = goal - menuCamera->transform().position().y;
  cameraMove_ = StartRoutine(MoveByEaseOutBack(menuCamera, {0, dy, 0}, kCameraMoveTime));
}

void MainMenuCanvas::OpenOptions(bool open) {
  PlayClick();
  FadeAlpha(open, optionsMenuRoot.get());
  UpdateOptions();
}

void MainMenuCanvas::UpdateOptions() {
  const bool on = SoundOn();
  if (soundOnImage) soundOnImage->SetActive(on);
  if (soundOffImage) soundOffImage->SetActive(!on);
}

void MainMenuCanvas::SwitchSound() {
  // This is the state before the switch, so the lines below use it inverted: when sound was on, 0
  // is stored, the off image shows and the music is muted.
  const bool on = SoundOn();
  eng::Preferences::SetInt(keys::sound_on, on ? 0 : 1);
  if (soundOffImage) soundOffImage->SetActive(on);
  if (soundOnImage) soundOnImage->SetActive(!on);
  // Only the music is switched; the scene's other sources stay as Start left them.
  if (musicAudioSource) musicAudioSource->SetMute(on);
  PlayClick();
  eng::Preferences::Save();
}

void MainMenuCanvas::SetCameraSize(float value) {
  eng::Preferences::SetFloat(keys::camera_size, value);
  eng::Preferences::Save();
}

void MainMenuCanvas::OpenFaceBookButton() {
  PlayClick();
  StartRoutine(FetchSocialPage(socialPageAddressUrl, socialPageFallbackUrl));
}

// The addresses are taken by value so that the coroutine owns them: it is suspended during the
// download, and references could outlive what they point to.
eng::Routine MainMenuCanvas::FetchSocialPage(std::string url, std::string fallback) {
  if (url.empty() && fallback.empty()) {
    eng::LogInfo("Social page: no address is set");
    co_return;
  }
  if (url.empty()) {
    eng::LogInfo("Social page: no address file is set, opening the fallback address");
    URIOpener::OpenURI(fallback);
    co_return;
  }
  eng::HttpRequest request = eng::HttpRequest::Get(url);
  co_await request.Wait();
  // A text file often ends in a line break, which must not become part of the address.
  const std::string address = Trimmed(request.text());
  // A download that succeeds with nothing but whitespace is treated like a failed one.
  if (request.succeeded() && !address.empty()) {
    URIOpener::OpenURI(address);
  } else {
    // A failed download carries an error page or nothing: the fallback address is opened instead.
    eng::LogWarning("Social page address could not be fetched from ", url, " (",
                    request.succeeded() ? std::string("empty answer") : request.error(), "); opening the fallback");
    URIOpener::OpenURI(fallback);
  }
}

void MainMenuCanvas::AddCoins() {
  eng::Ref<MainMenuCanvas> self(this);
  // The coins are paid even if the menu is gone when the video ends; only the text update needs it
  // alive.
  RewardedVideo::Show([self] {
    Economy::instance().AddMoney(kRewardedVideoCoins);
    if (self) self->UpdateLevelMoneyText();
  });
}

void MainMenuCanvas::SetCheatMoney() {
  Economy::instance().SetMoney(kCheatMoney);
  UpdateLevelMoneyText();
}

void MainMenuCanvas::ShowMoneyText() {
  if (moneyText) moneyText->SetText(Economy::instance().GetMoneyFormated());
}

void MainMenuCanvas::UpdateLevelMoneyText() {
  if (levelMoneyText) levelMoneyText->SetText(Economy::instance().GetMoneyFormated());
  // The main page shows the same balance; keep both current.
  ShowMoneyText();
}

std::string MainMenuCanvas::LocalizedLevelName(int levelID) {
  const std::string key = "Level" + std::to_string(levelID);
  switch (eng::SystemInfo::Language()) {
    case eng::SystemLanguage::Russian: return Localization::GetWord(key, eng::SystemLanguage::Russian);
    case eng::SystemLanguage::Chinese:
      // The table registered for English holds the Chinese names.
      return Localization::HasWord(key, eng::SystemLanguage::English)
                 ? Localization::GetWord(key, eng::SystemLanguage::English)
                 : std::string();
    // An empty name tells UpdateLevelButtons to keep the text the button has from the scene.
    default: return {};
  }
}

void MainMenuCanvas::UpdateLevelButtons() {
  const int balance = Economy::instance().money();
  const bool russian = eng::SystemInfo::Language() == eng::SystemLanguage::Russian;
  for (size_t p = 0; p < levelsButtons.size(); ++p) {
    ScrollButton* button = levelsButtons[p].get();
    if (!button) continue;
    // The position in the list serves as the level for progress and name, while the best score
    // goes by the button's own levelID, so the list must be in level order starting from 0.
    const int level = static_cast<int>(p);
    const int bought = eng::Preferences::GetInt(keys::level_progress(level), keys::defaults::level_progress);
    // Level 0 is open without a purchase. For the others a balance equal to the price is enough:
    // at a price of 500, 499 leaves the level locked and 500 makes it purchasable.
    if (bought == 0 && level != 0) {
      button->SetState(balance >= button->levelPrice ? ScrollLevelButtonState::locked_can_purchase
                                                     : ScrollLevelButtonState::locked);
    } else if (level == 0 || bought == 1) {
      button->SetState(ScrollLevelButtonState::unlocked);
    }
    button->ShowBest(BestScores::Get(button->levelID));
    const std::string name = LocalizedLevelName(level);
    if (!name.empty() && button->levelNameText) {
      button->levelNameText->SetText(name);
      if (russian) button->levelNameText->font = Localization::GetFont(eng::SystemLanguage::Russian);
    }
  }
}

bool MainMenuCanvas::PurchaseLevel(ScrollButton& button) {
  const int id = button.levelID;
  // Checked again at the moment of payment, so confirming for a level already bought does not
  // charge twice.
  if (id != 0 && eng::Preferences::GetInt(keys::level_progress(id), keys::defaults::level_progress) == 1) {
    eng::LogInfo("Level ", id, " is bought already");
    UpdateLevelButtons();
    return false;
  }
  Economy& economy = Economy::instance();
  if (economy.money() < button.levelPrice) {
    // The balance changed since the dialog opened (another purchase): refuse, as an unaffordable
    // level does.
    eng::LogInfo("Level ", id, " costs ", button.levelPrice, ", the balance is ", economy.money(), ": not bought");
    EffectsManager::instance().PlaySoundOnce("no-money", {0.05f, 1.f}, 0.f);
    UpdateLevelButtons();
    UpdateLevelMoneyText();
    return false;
  }
  economy.AddMoney(-button.levelPrice);
  EffectsManager::instance().PlaySoundOnce("purchase", {0.035f, 1.f}, 0.f);
  button.SetState(ScrollLevelButtonState::unlocked);
  eng::Preferences::SetInt(keys::level_progress(id), 1);
  eng::Preferences::Save();
  // Needs the new progress and balance in place. Other buttons can change as well: after paying
  // 500 out of 900, another level at 500 goes from purchasable to locked.
  UpdateLevelButtons();
  UpdateLevelMoneyText();
  return true;
}

void MainMenuCanvas::LevelButtonClick(ScrollButton& button) {
  PlayClick();
  switch (button.state()) {
    case ScrollLevelButtonState::locked:
      EffectsManager::instance().PlaySoundOnce("no-money", {0.05f, 1.f}, 0.f);
      break;
    case ScrollLevelButtonState::locked_can_purchase: {
      DialogWindow* dialog = DialogWindow::instance.get();
      if (!dialog) {
        eng::LogWarning("No dialog in the menu: level ", button.levelID, " cannot be bought");
        break;
      }
      eng::Ref<MainMenuCanvas> self(this);
      // The answer comes later, when the menu or the button may no longer exist, so both are held
      // as Refs and tested before buying.
      eng::Ref<ScrollButton> target(&button);
      dialog->ShowWindow("Buy?", {DialogButtonSettings{"Yes", dialog->defaultYesColor,
                                                       [self, target] {
                                                         if (self && target) self->PurchaseLevel(*target);
                                                       }},
                                  DialogButtonSettings{"No", dialog->defaultNoColor, {}}});
      break;
    }
    case ScrollLevelButtonState::unlocked:
      // Stored before the level is loaded. Integer division drops the remainder: a price of 250
      // gives 62.
      eng::Preferences::SetInt(keys::rewarded_money, button.levelPrice / 4);
      eng::Preferences::Save();
      LoadLevel(button.levelID);
      break;
  }
}

void MainMenuCanvas::LoadLevel(int levelID) {
  if (auto* slow = SlowmotionManager::InstanceIfExist()) slow->StopSlowmotion();
  // Scene 0 is this menu, so level 3 is scene 4.
  eng::Engine::Get().scenes().LoadScene(levelID + 1);
  // Reported names count from 1, unlike the word table keys: level 0 is reported as "Level1",
  // while its name is under "Level0".
  Statistics().ReportScreen("Level" + std::to_string(levelID + 1));
}

}  // namespace sh
