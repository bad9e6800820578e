#pragma once
// The desktop stand-in for the publisher's host activity: it logs every call and answers the way
// that host does. A rewarded video ("ShowVideo") is confirmed after a short delay by sending the
// caller's method to the caller's object ("RewardCallBack" to "ZQ_RewardManager"); "SetEmail",
// "SetMoreGame" and "SetPolicy" answer "-1" (hide) unless an answer is configured; "CleanPackageData"
// answers "CleanPackageCallBack" to "ZQ_LogOutButton"; "GameExit" asks the engine to quit.
#include <map>
#include <string>
#include <vector>

#include "engine/platform/HostActivity.h"

namespace eng {

class DesktopHost final : public HostActivity {
 public:
  struct Settings {
    // Real seconds between "ShowVideo" and its confirmation.
    double rewardDelaySeconds = 1.0;
    // Answers to "SetEmail", "SetMoreGame", "SetPolicy" by method; "-1" when absent.
    std::map<std::string, std::string> answers;
    bool quitOnGameExit = true;
  };

  DesktopHost() = default;
  explicit DesktopHost(Settings settings) : settings_(std::move(settings)) {}

  std::string_view kind() const override { return "desktop"; }
  void Update(double realTime) override;
  const Settings& settings() const { return settings_; }

  // Whether the publisher's host offers this method.
  static bool Offers(std::string_view method);

 protected:
  bool Invoke(std::string_view method, std::span<const std::string> args) override;

 private:
  struct Pending {
    double due = -1;  // < 0: due at the next update
    std::string object, method, value;
  };
  Settings settings_;
  std::vector<Pending> pending_;
  double now_ = 0;
};

}  // namespace eng
