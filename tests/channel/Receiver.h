#pragma once
// A component that records the messages it receives as "Method(value)".
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testing_channel_receiver {

struct Receiver : eng::Component {
  explicit Receiver(std::vector<std::string>* out) : out_(out) {}
  void Awake() override {
    for (const char* m : {"Buy", "setEmail", "setMoreGame", "setPolicy"})
      RegisterMessage(m, [this, m](const std::string& v) { out_->push_back(std::string(m) + "(" + v + ")"); });
  }
  std::vector<std::string>* out_;
};

}  // namespace testing_channel_receiver
