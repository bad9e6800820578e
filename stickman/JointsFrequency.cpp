/*
 * Converts stiffness levels to and from their names through one table indexed by the enum's value,
 * so the table and the enum must keep the same order.
 */
#include "stickman/JointsFrequency.h"

#include <array>

namespace sh {

namespace {
constexpr std::array<const char*, 9> kNames = {"weak_4_joint",  "weak_3_joint",   "weak_2_joint",
                                               "weak_1_joint",  "weak_0_joint",   "default_joint",
                                               "strong_0_joint", "strong_1_joint", "strong_2_joint"};
}

const char* ToString(JointsFrequencyState state) {
  const auto i = static_cast<size_t>(state);
  return i < kNames.size() ? kNames[i] : "default_joint";
}

// Writes out only on a match, so the caller's earlier value survives an unknown name.
bool ParseJointsFrequencyState(std::string_view name, JointsFrequencyState& out) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) {
      out = static_cast<JointsFrequencyState>(i);
      return true;
    }
  return false;
}

}  // namespace sh
