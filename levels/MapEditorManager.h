#pragma once
// The level's reference points: the vehicle spawn point, the ramp, the play-zone line and the
// dismount arrow. Applies the saved ramp height and reports the stickman crossing the line.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "levels/Ramp.h"

namespace sh {

class DismountArrow;

class MapEditorManager : public eng::Component {
 public:
  static eng::Ref<MapEditorManager> instance;  // empty once the object is gone

  eng::Ref<eng::GameObject> minVehiclePosition, maxVehiclePosition;
  eng::Ref<eng::GameObject> vehicleSpawnPosition;
  eng::Ref<eng::GameObject> startVehicleSpawnPosition;
  eng::Ref<eng::GameObject> vehicle;
  eng::Ref<Ramp> ramp;
  eng::Ref<DismountArrow> dismountArrow;
  eng::Ref<eng::GameObject> zoneEnterLine;
  bool playerEnterPlayZone = false;
  float playerCheckDelay = 0.05f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  eng::Vec3 GetVehicleSpawnPosition() const;
  void SetRampHeightPercent(float percent);
  void SetVehicleDistancePercent(float) {}  // the start distance changes nothing in the level

 private:
  eng::Routine PlayerCheck();
  // The first limb strictly beyond the line, if any.
  bool FindLimbBeyondLine(eng::Vec3& entry) const;
  eng::RoutineHandle check_;
};

}  // namespace sh
