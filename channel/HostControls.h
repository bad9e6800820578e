#pragma once
// Controls whose presence and content the host decides, each asking when its object becomes
// enabled and hiding itself when the host answers "-1":
//   EmailManager     the customer-service mail line ("SetEmail" -> setEmail)
//   MoreGameManager  the more-games button ("SetMoreGame" -> setMoreGame; a press opens "MoreGame")
//   PolicyManager    the privacy-policy button ("SetPolicy" -> setPolicy; a press opens "Policy")
//   CleanPackageData the account deletion button on "ZQ_LogOutButton" (host "CleanPackageData")
//   PlayVideoIcon    a video icon shown and hidden through ShowVideoIcon
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace eng::ui {
class Text;
}

namespace sh {

// The shared part: asks the host on enable and hides the object on "-1".
class HostControlledLine : public eng::Component {
 public:
  std::string TestValue;  // passed to the host
  void Awake() override;
  void OnEnable() override;

 protected:
  HostControlledLine(const char* hostMethod, const char* callback) : hostMethod_(hostMethod), callback_(callback) {}
  // The host's answer; "-1" hides the object.
  void Answer(const std::string& value);
  virtual void OnShown(const std::string& /*value*/) {}
  virtual void AfterAsking() {}
  // Renames the object with the two log lines of the set-up.
  void Rename(const char* readyLine, const char* objectName, const char* renamedLine);

 private:
  const char* hostMethod_;
  const char* callback_;
};

class EmailManager : public HostControlledLine {
 public:
  eng::Ref<eng::ui::Text> EmailNum;
  std::string mailDomain = "@stickman-hurtle.example";
  EmailManager() : HostControlledLine("SetEmail", "setEmail") {}
  void setEmail(const std::string& value) { Answer(value); }
  // Set-up when first put on its object: the name and the text's style.
  void Reset();

 protected:
  void OnShown(const std::string& value) override;
  void AfterAsking() override;
};

class MoreGameManager : public HostControlledLine, public eng::ui::IPointerClickHandler {
 public:
  bool FirstEnable = true;  // not read
  MoreGameManager() : HostControlledLine("SetMoreGame", "setMoreGame") {}
  void setMoreGame(const std::string& value) { Answer(value); }
  void OnPointerClick(eng::ui::PointerEventData&) override;
  void Reset();
};

class PolicyManager : public HostControlledLine, public eng::ui::IPointerClickHandler {
 public:
  bool FirstEnable = true;  // not read
  PolicyManager() : HostControlledLine("SetPolicy", "setPolicy") {}
  void setPolicy(const std::string& value) { Answer(value); }
  void OnPointerClick(eng::ui::PointerEventData&) override;
  void Reset();
};

class CleanPackageData : public eng::Component, public eng::ui::IPointerClickHandler {
 public:
  static constexpr const char* LogOutButton_Name = "ZQ_LogOutButton";
  void Awake() override;
  void OnPointerClick(eng::ui::PointerEventData&) override;
  // The host's answer; nothing in this game needs clearing beyond what the host does.
  void CleanPackageCallBack() {}
  void Reset();
};

class PlayVideoIcon : public eng::Component {
 public:
  static inline eng::Event<bool> ShowPlayerVideoIcon;
  eng::Ref<eng::GameObject> _chi;  // the icon (first child)

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Reset();
  // Shows or hides every enabled video icon.
  static void ShowVideoIcon(bool show) { ShowPlayerVideoIcon.Invoke(show); }

 private:
  eng::SubscriptionId sub_ = 0;
};

}  // namespace sh
