#include "channel/PublisherHost.h"

#include "channel/HostControls.h"
#include "channel/ZQRewardManager.h"

namespace sh::channel {

eng::DesktopHost::Settings PublisherDesktopHost() {
  eng::DesktopHost::Settings s;
  // Each method named in the settings below is listed here too; ZQADManager::ShowTestTable calls
  // "ShowTestChaPing".
  s.offered = {"ShowADOnPlay", "ShowADOnAnyWhere", "ShowADOnStart", "ShowADOnSetting", "ShowADOnFinish",
               "ShowADOnPause", "ShowADOnBack", "ShowOPPO", "ShowVIVO", "ShowOV", "Show233", "ShowSanXing",
               "ShowTestNative", "ShowTestChaPing", "ShowTestTable", "GameExit", "ShowVideo", "SetEmail",
               "SetMoreGame", "SetPolicy", "MoreGame", "Policy", "CleanPackageData"};
  s.rewardedVideos = {"ShowVideo"};
  s.questions = {"SetEmail", "SetMoreGame", "SetPolicy"};
  s.replies["CleanPackageData"] = {CleanPackageData::LogOutButton_Name, "CleanPackageCallBack", ""};
  s.quitMethods = {"GameExit"};
  s.rewardDelaySeconds = 3.0;
  return s;
}

}  // namespace sh::channel
