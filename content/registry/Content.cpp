/*
 * Registers the game's content by calling one function per area in a fixed order, from the
 * stickman first to the channel last; nothing is kept between the calls.
 */
#include "content/registry/Content.h"

#include "content/channel/ChannelContent.h"
#include "content/levels/Levels.h"
#include "content/menu/Menu.h"
#include "content/objects/ObjectPrefabs.h"
#include "content/stickman/StickmanPrefab.h"
#include "content/vehicles/VehiclePrefabs.h"

namespace sh::content {

void RegisterContent() {
  sh::RegisterStickmanPrefabs();
  ::content::objects::RegisterObjectPrefabs();
  ::content::vehicles::RegisterVehiclePrefabs();
  ::content::levels::RegisterLevelScenes();
  ::content::menu::RegisterMenuScene();
  RegisterChannelPrefabs();
}

}  // namespace sh::content
