#pragma once
// Joint stiffness levels and the rules that pick one, and the per-group joint limits.
#include <string>
#include <string_view>
#include <vector>

namespace sh {

// From limp to firm; the value names are also the names of the stiffness groups.
enum class JointsFrequencyState {
  weak_4_joint = 0,
  weak_3_joint = 1,
  weak_2_joint = 2,
  weak_1_joint = 3,
  weak_0_joint = 4,
  default_joint = 5,
  strong_0_joint = 6,
  strong_1_joint = 7,
  strong_2_joint = 8,
};

const char* ToString(JointsFrequencyState state);
// False when the name is none of the nine.
bool ParseJointsFrequencyState(std::string_view name, JointsFrequencyState& out);

struct JointFrequency {
  std::string limbName;
  float spring = 0;
  float damper = 0;
};

struct JointFrequencyGroup {
  std::string stateName;
  std::vector<JointFrequency> jointsFrequencies;
};

// The first condition (in authored order) whose time is reached gives its state.
struct JointsFrequencyStateCondition {
  JointsFrequencyState stateValue = JointsFrequencyState::default_joint;
  float minAirTimeNeeded = 0;
  float minGroundTimeNeeded = 0;
};

struct LimbsJointAngle {
  std::string limbName;
  float min = 0;
  float max = 0;
  bool useLimits = false;
};

// `angles[i]` applies to physical limb i, whatever its name.
struct LimbsJointsAngleGroup {
  std::string groupName;
  std::vector<LimbsJointAngle> angles;
};

enum class PhysicsCharacterOrientation { right = 0, left = 1 };

}  // namespace sh
