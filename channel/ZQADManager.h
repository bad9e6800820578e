#pragma once
// The channel layer's door to the host activity: one static operation per host method. Every
// call goes through the engine's host bridge (eng::Host) and never waits; a host without the
// method costs only the advertisement and a log line, and play goes on.
//
// The component sits on the persistent object "ZQ_ADManager" beside ShowADManager.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class ADList;

// Advertisement kinds a control can ask for; each value's name is the host method it calls.
enum class ADClass { ShowTestNative = 0, ShowTestTable = 1, ShowADOnPlay = 2, ShowADOnAnyWhere = 3, ShowOPPO = 4, ShowVIVO = 5, ShowOV = 6 };
std::string_view ADClassName(ADClass type);

class ZQADManager : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ_ADManager";
  static eng::Ref<ZQADManager> _instance;
  static std::shared_ptr<ADList> _ADList;

  // The first one registers itself, loads the button list and becomes the game's rewarded-video
  // door (RewardedVideo); a later one destroys its object.
  void Awake() override;
  void OnDestroy() override;
  // Set-up when the component is first put on its object: adds ShowADManager beside it.
  void Reset();

  static void ShowTestNative();
  static void ShowTestTable();  // host "ShowTestChaPing"
  static void ShowADOnPlay();
  static void ShowADOnAnyWhere();
  static void ShowADOnStart();
  static void ShowADOnSetting();
  static void ShowADOnFinish();
  static void ShowADOnPause();
  static void ShowADOnBack();
  static void GameExit();
  static void ShowOPPO();
  static void ShowVIVO();
  static void Show233();
  static void ShowSanXing();
  // Both store channels: "ShowOPPO", then "ShowVIVO".
  static void ShowOV();
  // Counted: the integer preference `key` goes up by one per call; once it passes `clickNum` it
  // goes back to 0 and both store advertisements show (every (clickNum + 1)-th call).
  static void ShowOV(const std::string& key, int clickNum);
  // Host "ShowVideo" with the three strings.
  static void ShowVideoAD(const std::string& objectName, const std::string& method, const std::string& value);
  // The rewarded exchange: `reward` replaces any reward still pending and runs once when the
  // host confirms the video ("RewardCallBack" to "ZQ_RewardManager").
  static void ShowVideo(std::function<void()> reward);

  // Host method `name` with 0 to 3 strings; false when the host lacks it (after the log line
  // "接口：name(arguments)没有实现").
  static bool ShowAD(const std::string& name);
  static bool ShowAD(const std::string& name, const std::string& objectName);
  static bool ShowAD(const std::string& name, const std::string& objectName, const std::string& method);
  static bool ShowAD(const std::string& name, const std::string& objectName, const std::string& method,
                     const std::string& value);
};

}  // namespace sh
