/*
 * Forwards advertisement requests to the host by method name. The named operations all end in one
 * of the ShowAD overloads, which differ only in how many strings they pass and log a line when the
 * host does not take the call. A rewarded video takes a longer path: the reward is stored in
 * ZQRewardManager, the host is told which object and method to answer, and the reward runs when
 * that answer arrives. While registered, the component also serves the game's own RewardedVideo
 * requests.
 */
#include "channel/ZQADManager.h"

#include <array>

#include "channel/ADList.h"
#include "channel/ShowADManager.h"
#include "channel/ZQRewardManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/platform/Host.h"
#include "ui/RewardedVideo.h"

namespace sh {
namespace {

// Indexed by the numeric value of ADClass, so the order must follow the enum.
constexpr std::array<std::string_view, 7> kADClassNames = {"ShowTestNative", "ShowTestTable", "ShowADOnPlay",
                                                           "ShowADOnAnyWhere", "ShowOPPO", "ShowVIVO", "ShowOV"};

void LogMissing(const std::string& name, const std::string& arguments) {
  eng::LogInfo("接口：", name, "(", arguments, ")没有实现");
}

}  // namespace

std::string_view ADClassName(ADClass type) {
  // The cast to an unsigned type turns a negative value into a huge index, so one comparison sends
  // values on either side of the range to the fallback name.
  const auto i = static_cast<size_t>(type);
  return i < kADClassNames.size() ? kADClassNames[i] : std::string_view("ShowADOnAnyWhere");
}

eng::Ref<ZQADManager> ZQADManager::_instance;
std::shared_ptr<ADList> ZQADManager::_ADList;

void ZQADManager::Awake() {
  if (_instance && _instance.get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  _instance = this;
  _ADList = ADList::Load();
  // The game's screens offer their rewarded videos through this door (the menu's AddCoins).
  RewardedVideo::SetShower([](RewardedVideo::Reward reward) { ShowVideo(std::move(reward)); });
}

void ZQADManager::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here; without this test it would disconnect
  // the rewarded videos of the registered manager.
  if (_instance.get() != this) return;
  _instance.reset();
  RewardedVideo::SetShower({});
}

void ZQADManager::Reset() {
  eng::LogInfo("广告管理器已就绪");
  // Calls the other component's Reset explicitly, which names the object. That Reset finds this
  // component already present and adds no second one.
  if (!GetComponent<ShowADManager>()) gameObject().AddComponent<ShowADManager>().Reset();
}

void ZQADManager::ShowTestNative() { ShowAD("ShowTestNative"); }
void ZQADManager::ShowTestTable() { ShowAD("ShowTestChaPing"); }
void ZQADManager::ShowADOnPlay() { ShowAD("ShowADOnPlay"); }
void ZQADManager::ShowADOnAnyWhere() { ShowAD("ShowADOnAnyWhere"); }
void ZQADManager::ShowADOnStart() { ShowAD("ShowADOnStart"); }
void ZQADManager::ShowADOnSetting() { ShowAD("ShowADOnSetting"); }
void ZQADManager::ShowADOnFinish() { ShowAD("ShowADOnFinish"); }
void ZQADManager::ShowADOnPause() { ShowAD("ShowADOnPause"); }
void ZQADManager::ShowADOnBack() { ShowAD("ShowADOnBack"); }
void ZQADManager::GameExit() { ShowAD("GameExit"); }
void ZQADManager::ShowOPPO() { ShowAD("ShowOPPO"); }
void ZQADManager::ShowVIVO() { ShowAD("ShowVIVO"); }
void ZQADManager::Show233() { ShowAD("Show233"); }
void ZQADManager::ShowSanXing() { ShowAD("ShowSanXing"); }

void ZQADManager::ShowOV() {
  ShowOPPO();
  ShowVIVO();
}

void ZQADManager::ShowOV(const std::string& key, int clickNum) {
  // With clickNum 2 the stored count goes 1, 2, 3; the third call finds 2 < 3, sets it back to 0
  // and shows both. A clickNum of 0 shows them on every call, and a missing key counts from 0.
  const int count = eng::Preferences::GetInt(key, 0) + 1;
  eng::Preferences::SetInt(key, count);
  if (clickNum < count) {
    eng::Preferences::SetInt(key, 0);
    ShowOV();
  }
  // Placed after the branch so that one save covers both the raised count and the reset.
  eng::Preferences::Save();
}

void ZQADManager::ShowVideoAD(const std::string& objectName, const std::string& method, const std::string& value) {
  ShowAD("ShowVideo", objectName, method, value);
}

void ZQADManager::ShowVideo(std::function<void()> reward) {
  // Stored before the host is called, so the reward is in place however soon the confirmation
  // comes.
  ZQRewardManager::rewardAction = std::move(reward);
  // The receiver must exist before the call, because its object name is what the host gets as the
  // address for its answer.
  ZQRewardManager& manager = ZQRewardManager::Ensure();
  ShowVideoAD(manager.gameObject().name(), ZQRewardManager::kCallbackMethod, "");
}

bool ZQADManager::ShowAD(const std::string& name) {
  if (eng::Host::Get().Call(name)) return true;
  LogMissing(name, "");
  return false;
}

bool ZQADManager::ShowAD(const std::string& name, const std::string& objectName) {
  if (eng::Host::Get().Call(name, objectName)) return true;
  LogMissing(name, objectName);
  return false;
}

bool ZQADManager::ShowAD(const std::string& name, const std::string& objectName, const std::string& method) {
  if (eng::Host::Get().Call(name, objectName, method)) return true;
  LogMissing(name, objectName + "," + method);
  return false;
}

bool ZQADManager::ShowAD(const std::string& name, const std::string& objectName, const std::string& method,
                         const std::string& value) {
  if (eng::Host::Get().Call(name, objectName, method, value)) return true;
  LogMissing(name, objectName + "," + method + "," + value);
  return false;
}

}  // namespace sh
