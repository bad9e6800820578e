#pragma once
// Puts the chosen vehicle and its riders into the level. A preset is a vehicle template with its
// compositions; a composition lists the rider units (one stickman each, in a pose on the vehicle,
// one of them the driver who becomes the player). One composition exists at a time.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "stickman/JointsFrequency.h"

namespace sh {

class StickmanPlayer;
class VehicleController;
class VehicleRider;

struct VehicleRiderUnit {
  bool isDriver = false;
  std::string poseName;  // a VehiclePose of this vehicle
  JointsFrequencyState jointFrequency = JointsFrequencyState::default_joint;
};

struct VehicleComposition {
  std::string compositionName;
  std::vector<VehicleRiderUnit> units;  // spawned in order
};

struct VehiclePreset {
  std::string vehicleName;
  eng::Prefab vehicleTemplate;  // its root carries a VehicleController
  std::vector<VehicleComposition> vehicleCompositions;  // the first is spawned by id
};

class VehicleManager : public eng::Component {
 public:
  // Scene-set
  std::vector<VehiclePreset> presets;
  eng::Prefab stickmanPlayerTemplate;  // carries StickmanPlayer and VehicleRider
  bool useBuoyancyPhysics = false;

  // The level's other actors, wired by the scene. Each is optional.
  // Where vehicles are created (the map editor's spawn point); the manager's own position without it.
  std::function<eng::Vec3()> vehicleSpawnPosition;
  // Before the first spawn of the level (the vehicle shop loads its data here).
  eng::Event<> onBeforeFirstSpawn;
  // A vehicle was created: it becomes the game controller's and the map editor's vehicle.
  eng::Event<VehicleController&> onVehicleSpawned;
  // Outside preview mode: the camera follows this object (the vehicle's cameraFollowTarget).
  eng::Event<eng::GameObject&> onCameraTarget;
  // The driver of the new composition: the game controller's player, dressed in the worn outfit.
  eng::Event<StickmanPlayer&> onDriverSpawned;

  // Runtime
  eng::Ref<VehicleController> currentVehicle;
  eng::Ref<VehicleRider> playerRider;
  int currentVehicleCompositionID = 0;
  std::vector<eng::Ref<eng::GameObject>> currentCompositionObjects;

  void Start() override;

  // The saved "composition-id" when it names one of `vehicleCount` vehicles; otherwise vehicle 0,
  // written back so that the warning is logged once and every reader agrees.
  static int SavedVehicleId(int vehicleCount);

  void SpawnVehicleComposition(const std::string& vehicleName, const std::string& compositionName, bool previewMode);
  void SpawnCurrentVehicleComposition(int vehicleID, bool previewMode);
  void SpawnCurrentVehicleComposition(const std::string& vehicleName, bool previewMode);
  // The next vehicle (wrapping to the first), stored in "composition-id" and spawned.
  void SpawnNewVehicleComposition();
  void DeleteCurrentVehicleComposition();
  // Frees the driver from the vehicle.
  void ClearPlayerRiderJoints();
  const VehiclePreset* GetPreset(std::string_view vehicleName) const;
  const VehicleComposition* GetComposition(std::string_view vehicleName, std::string_view compositionName) const;
  // One stickman on the current vehicle in a pose; not part of the composition.
  VehicleRider* SpawnVehicleRiderUnit(const std::string& vehicleName, const std::string& poseName, bool isDriver);

 private:
  VehicleRider* CreateRider(eng::GameObject*& riderObject);
};

}  // namespace sh
