#pragma once
#include "app/CommandLine.h"

namespace app {
// Builds the engine and its modules, loads the first scene and runs frames until the player
// quits or a limit of the options is reached. Returns the process exit code.
int RunGame(const Options& options);
}  // namespace app
