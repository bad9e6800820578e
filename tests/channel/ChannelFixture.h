#pragma once
// A headless engine with a temporary data folder, the resource folder of the build, and a
// scripted host that offers the publisher's methods and records every call.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "channel/ADList.h"
#include "channel/PublisherHost.h"
#include "channel/ZQRewardManager.h"
#include "channel/ZQ_PausePanelManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Host.h"
#include "engine/platform/ScriptedHost.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/TempDir.h"

namespace channeltest {

class ChannelFixture : public ::testing::Test {
 protected:
  static eng::EngineConfig Config() { return testsupport::FreshDataDirConfig("channel-test"); }
  void SetUp() override {
    engine_ = std::make_unique<eng::Engine>(Config());
    eng::ui::EventSystem::Get();
    // States, not pictures: frames are simulated without drawing (screenshots still draw).
    if (auto* device = eng::RenderDevice::Get()) device->SetDrawing(false);
    sh::ADList::Unload();
    sh::ZQRewardManager::rewardAction = nullptr;
    InstallHost(Offered());
  }
  void TearDown() override {
    eng::Input::ClearScript();
    sh::ZQRewardManager::rewardAction = nullptr;
    sh::ZQ_PausePanelManager::CallerObject.reset();
    sh::ZQ_PausePanelManager::preCallerName.clear();
    engine_.reset();
    sh::ADList::Unload();
  }

  // Every method of the publisher's host.
  static std::vector<std::string> Offered() {
    const auto s = sh::channel::PublisherDesktopHost();
    return {s.offered.begin(), s.offered.end()};
  }
  // A scripted host with these methods (none answers unless told).
  eng::ScriptedHost& InstallHost(const std::vector<std::string>& methods) {
    auto scripted = std::make_unique<eng::ScriptedHost>();
    host_ = scripted.get();
    for (const auto& m : methods) host_->Implement(m);
    eng::Host::Set(std::move(scripted));
    return *host_;
  }
  // The calls since the last look, as "Method(a,b,c)".
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> out;
    const auto calls = host_->calls();
    for (size_t i = seen_; i < calls.size(); ++i) {
      std::string s = calls[i].method + "(";
      for (size_t k = 0; k < calls[i].args.size(); ++k) s += (k ? "," : "") + calls[i].args[k];
      out.push_back(s + ")");
    }
    seen_ = calls.size();
    return out;
  }
  using Calls = std::vector<std::string>;

  std::unique_ptr<eng::Engine> engine_;
  eng::ScriptedHost* host_ = nullptr;
  size_t seen_ = 0;
};

}  // namespace channeltest
