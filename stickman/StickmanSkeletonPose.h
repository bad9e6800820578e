#pragma once
// Stored poses: limb locations relative to the pelvis ("spine0"), and the table that maps an
// animated limb onto its physical twin.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace sh {

class IStickmanSkeletonHolder;

// A limb's place relative to the root limb. `position` is the world offset from the root;
// `rotation` turns the root's up axis onto the limb's (for the root itself: its world rotation).
struct StickmanSkeletonLimbLocation {
  eng::Vec3 position;
  eng::Quat rotation;
};

struct StickmanSkeletonLimbLocationHolder {
  std::string limbName;
  StickmanSkeletonLimbLocation limbLocation;
};

struct StickmanSkeletonPose {
  std::string poseName;
  // The joint-limit group used while this pose is applied: "right" or "left".
  std::string angleJointsGroup = "right";
  std::vector<StickmanSkeletonLimbLocationHolder> limbsLocations;
};

struct StickmanSkeletonPoseHolder {
  std::vector<StickmanSkeletonPose> poses;

  // The first pose with that name, or null.
  const StickmanSkeletonPose* GetPose(const std::string& poseName) const;
  void ApplyPose(const std::string& poseName, IStickmanSkeletonHolder& holder) const;
  static void ApplyPose(const StickmanSkeletonPose& pose, IStickmanSkeletonHolder& holder);
  // Records the holder's current limb placement under `poseName` (replacing a pose of that name).
  void SavePose(const std::string& poseName, const IStickmanSkeletonHolder& holder);
};

struct StickmanPoseConvertionInfo {
  std::string limbName;
  eng::Vec3 relativePosition;
  eng::Quat relativeRotation;
};

struct StickmanPoseConvertionInfoGroup {
  std::vector<StickmanPoseConvertionInfo> convertionInfos;
};

}  // namespace sh
