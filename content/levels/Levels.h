#pragma once
// The level scenes: level i is scene i + 1.
#include "engine/core/Scene.h"

namespace content::levels {
void BuildLevel0(eng::Scene& scene);
// Registers every level scene that exists with its build index and name.
void RegisterLevelScenes();
}  // namespace content::levels
