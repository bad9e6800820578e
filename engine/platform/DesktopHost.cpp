#include "engine/platform/DesktopHost.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Host.h"

namespace eng {
namespace {

constexpr std::array<std::string_view, 23> kMethods = {
    "ShowADOnPlay", "ShowADOnAnyWhere", "ShowADOnStart", "ShowADOnSetting", "ShowADOnFinish", "ShowADOnPause",
    "ShowADOnBack", "ShowOPPO",         "ShowVIVO",      "ShowOV",          "Show233",        "ShowSanXing",
    "ShowTestNative", "ShowTestChaPing", "ShowTestTable", "GameExit",       "ShowVideo",      "SetEmail",
    "SetMoreGame",  "SetPolicy",        "MoreGame",      "Policy",          "CleanPackageData"};

std::string Describe(std::string_view method, std::span<const std::string> args) {
  std::string s(method);
  s += '(';
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    s += '"' + args[i] + '"';
  }
  return s + ')';
}

}  // namespace

bool DesktopHost::Offers(std::string_view method) {
  return std::find(kMethods.begin(), kMethods.end(), method) != kMethods.end();
}

bool DesktopHost::Invoke(std::string_view method, std::span<const std::string> args) {
  const bool offered = Offers(method);
  LogInfo("Host ", Describe(method, args), offered ? "" : ": not offered");
  if (!offered) return false;
  auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
  if (method == "ShowVideo") {
    const Engine* e = Engine::TryGet();
    const double now = e ? e->realtimeSinceStartup() : now_;
    pending_.push_back({now + settings_.rewardDelaySeconds, arg(0), arg(1), arg(2)});
  } else if (method == "SetEmail" || method == "SetMoreGame" || method == "SetPolicy") {
    auto it = settings_.answers.find(std::string(method));
    pending_.push_back({-1, arg(0), arg(1), it == settings_.answers.end() ? "-1" : it->second});
  } else if (method == "CleanPackageData") {
    pending_.push_back({-1, "ZQ_LogOutButton", "CleanPackageCallBack", ""});
  } else if (method == "GameExit" && settings_.quitOnGameExit) {
    if (Engine* e = Engine::TryGet()) e->RequestQuit();
  }
  return true;
}

void DesktopHost::Update(double realTime) {
  now_ = realTime;
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->due <= realTime) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) Host::SendCallback(std::move(p.object), std::move(p.method), std::move(p.value));
}

}  // namespace eng
