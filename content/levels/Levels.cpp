#include "content/levels/Levels.h"

namespace content::levels {

void RegisterLevelScenes() { eng::SceneRegistry::Register(1, "Level0", BuildLevel0); }

}  // namespace content::levels
