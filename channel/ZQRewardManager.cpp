/*
 * Keeps the pending reward and runs it when the host's message arrives. The reward is static, so
 * ZQADManager::ShowVideo can store it before any manager exists; Ensure then supplies the object
 * that receives the message registered in Awake.
 */
#include "channel/ZQRewardManager.h"

#include "channel/ZQADManager.h"
#include "channel/ZQ_KuoZhan.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sh {

eng::Ref<ZQRewardManager> ZQRewardManager::instance;
std::function<void()> ZQRewardManager::rewardAction;

void ZQRewardManager::Awake() {
  if (instance && instance.get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  instance = this;
  eng::DontDestroyOnLoad(gameObject());
  // Registered only by the surviving instance, under the same constant that ShowVideo passes to
  // the host.
  RegisterMessage(kCallbackMethod, [this](const std::string&) { RewardCallBack(); });
}

void ZQRewardManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void ZQRewardManager::RewardCallBack() {
  // Taken out before it runs: a reward that starts the next offer keeps that offer pending, and
  // a second confirmation of the same video finds nothing.
  std::function<void()> reward = std::move(rewardAction);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  rewardAction = nullptr;
  if (reward) reward();
}

void ZQRewardManager::ShowVideoAD(const std::string& objectName, const std::string& method, const std::string& value) {
  ShowAD("ShowVideo", objectName, method, value);
}

bool ZQRewardManager::ShowAD(const std::string& name, const std::string& objectName, const std::string& method,
                             const std::string& value) {
  return ZQADManager::ShowAD(name, objectName, method, value);
}

ZQRewardManager& ZQRewardManager::Ensure() {
  if (ZQRewardManager* live = instance.get()) return *live;
  eng::GameObject& object = eng::CreateObject("New Game Object");
  ZQRewardManager& manager = object.AddComponent<ZQRewardManager>();
  // The name must be final before Ensure returns, since ShowVideo reads it from the object and
  // passes it to the host.
  if (object.name() != kObjectName) object.SetName(kObjectName);
  ZQ_KuoZhan::Zero(object.transform());
  eng::LogInfo("激励管理器已就绪");
  return manager;
}

}  // namespace sh
