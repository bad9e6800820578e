#pragma once
// A scene object's component that records the host callbacks it receives.
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"

namespace testing_platform {

struct Receiver : eng::Component {
  std::vector<std::string> got;  // "method(value)"
  std::vector<std::thread::id> threads;
  std::vector<std::string> methods = {"RewardCallBack", "setEmail", "setMoreGame", "setPolicy", "CleanPackageCallBack", "echo"};
  void Awake() override {
    for (const std::string& m : methods)
      RegisterMessage(m, [this, m](const std::string& value) {
        got.push_back(m + "(" + value + ")");
        threads.push_back(std::this_thread::get_id());
      });
  }
};

}  // namespace testing_platform
