#pragma once
// The stickman's seat on a vehicle. A vehicle pose places the stickman relative to the vehicle,
// applies an animation pose and pins named limbs to named vehicle parts with extra hinge joints;
// removing those joints frees the rider. In the level editor it also records poses.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "stickman/HingeJointUtils.h"
#include "stickman/JointsFrequency.h"

namespace sh {

class StickmanPlayer;
class VehicleController;

struct VehiclePose {
  static constexpr const char* kNewPoseName = "[NewVehiclePose]";
  std::string poseName;
  std::string stickmanPoseName;        // an animation pose of the stickman
  eng::Vec3 stickmanLocalPosition;     // stickman position minus the vehicle's root position
  std::vector<JointConnection> jointConnections;
};

struct VehiclePoseSet {
  std::string vehicleName;
  std::vector<VehiclePose> poses;
};

class VehicleRider : public eng::Component {
 public:
  eng::Ref<VehicleController> target;
  eng::Ref<StickmanPlayer> stickman;
  std::vector<VehiclePoseSet> vehiclePosesSet;
  int currentEditorVehicleID = 0;
  int currentEditorPoseID = 0;
  // Level-editor use: joints are removed at once instead of at the end of the frame.
  bool inEditor = false;

  void Awake() override;

  const VehiclePose* GetPose(const std::string& vehicleName, const std::string& poseName) const;
  void LoadVehiclePose(const VehiclePose* pose);
  void LoadVehiclePose(const std::string& vehicleName, const std::string& poseName);
  // Removes every hinge joint on the limbs other than the limbs' own ragdoll joints. A seated
  // rider is freed by it: its ride ends, and the contacts ignored while it sat come back pair by
  // pair as soon as the two colliders have come apart.
  void CleanConnectionJoints();

  // The ragdoll's stiffness, set and applied; and water physics for the limbs.
  void SetJointsFrequency(JointsFrequencyState state);
  void UseBuoyancyPhysics();
  // No contacts between this rider's limbs and the colliders under `other` (its vehicle, a
  // fellow rider) while it is seated.
  void IgnoreContacts(const eng::GameObject& other);
  // The same between two riders of one vehicle; whichever is freed first restores the pairs.
  void IgnoreContacts(VehicleRider& other);
  // Pairs ignored for the seat that have not been restored yet.
  size_t ignoredContactCount() const { return ignoredContacts_.size(); }

  // Restores the contacts of a freed rider whose colliders have separated.
  void FixedUpdate() override;

  // Level-editor aids
  void SaveVehiclePose(int vehicleID, int poseID);
  std::vector<JointConnection> GetJointConnections() const;
  void LoadVehiclePosePreview(const VehiclePose* pose);

 private:
  void PlaceOnVehicle(const VehiclePose& pose);
  eng::Transform& StickmanRoot() const;
  void RestoreSeparatedContacts();
  void IgnorePairs(const eng::GameObject& other, VehicleRider* alsoRecordOn);

  struct IgnoredContact {
    eng::Ref<eng::Collider> mine, theirs;
  };
  std::vector<IgnoredContact> ignoredContacts_;
  bool freed_ = false;
};

}  // namespace sh
