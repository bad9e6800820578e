#include "content/registry/Content.h"

#include "content/levels/Levels.h"
#include "content/stickman/StickmanPrefab.h"
#include "content/vehicles/VehiclePrefabs.h"

namespace sh::content {

void RegisterContent() {
  sh::RegisterStickmanPrefabs();
  ::content::vehicles::RegisterVehiclePrefabs();
  ::content::levels::RegisterLevelScenes();
}

}  // namespace sh::content
