#pragma once
// The game's generated sounds: every clip the game plays by name, one engine loop per vehicle
// ("engine_<vehicle id>") and the background music loop.
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace soundgen {

struct Sound {
  std::string name;
  int channels = 1;
  Buffer samples;  // interleaved when stereo, full scale = 1
};

struct Recipe {
  std::string name;
  std::function<Sound()> make;
};

// In a fixed order; names are the clip names (file names without ".wav").
const std::vector<Recipe>& AllRecipes();

}  // namespace soundgen
