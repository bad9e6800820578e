#pragma once
// The desktop stand-in for a publisher's host activity. It logs every call and answers the way
// that host does, from a method table the game hands it (Settings): which methods the host has,
// which ones show a rewarded video (a visible stand-in panel for a few real seconds, then the
// caller's method is sent to the caller's object), which ones are questions answered at once
// with the caller's method (a configured answer, else "-1"), which ones have a fixed reply, and
// which ones quit the game. A call of a method outside the table reports a missing method.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/HostActivity.h"

namespace eng {

class StandInVideo;

class DesktopHost final : public HostActivity {
 public:
  struct Reply {
    std::string object, method, value;
  };
  struct Settings {
    // The host's methods.
    std::set<std::string, std::less<>> offered;
    // Called with (object, method, value): shows the stand-in video, then sends method(value)
    // to the object.
    std::set<std::string, std::less<>> rewardedVideos;
    // Called with (object, method, value): sends method(answer) to the object at once.
    std::set<std::string, std::less<>> questions;
    // Answers to the questions by method; "-1" when absent.
    std::map<std::string, std::string, std::less<>> answers;
    // Fixed replies by method.
    std::map<std::string, Reply, std::less<>> replies;
    // Methods that ask the engine to quit.
    std::set<std::string, std::less<>> quitMethods;
    // Real seconds the stand-in video runs before the reward is sent.
    double rewardDelaySeconds = 3.0;
    // Whether the stand-in video is drawn (a panel over everything that takes every press).
    bool showVideoPanel = true;
  };

  DesktopHost();  // with the configured default settings (Host::ConfigureDesktop)
  explicit DesktopHost(Settings settings);
  ~DesktopHost() override;

  std::string_view kind() const override { return "desktop"; }
  void Update(double realTime) override;
  const Settings& settings() const { return settings_; }
  bool Offers(std::string_view method) const { return settings_.offered.count(method) > 0; }
  // Stand-in videos still running.
  int videosShowing() const;

 protected:
  bool Invoke(std::string_view method, std::span<const std::string> args) override;

 private:
  struct Pending {
    double start = -1, due = -1;  // < 0: at the next update
    Reply reply;
    bool video = false;
    std::unique_ptr<StandInVideo> panel;
  };
  Settings settings_;
  std::vector<Pending> pending_;
  double now_ = 0;
};

}  // namespace eng
