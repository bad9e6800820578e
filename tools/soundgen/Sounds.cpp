/*
 * Builds the table that pairs each clip name with the function that synthesizes it. The program's
 * main function walks the table in order and calls make only for the clips it wants, so listing a
 * recipe costs no synthesis.
 */
#include "tools/soundgen/Sounds.h"

#include "tools/soundgen/Recipes.h"

namespace soundgen {

const std::vector<Recipe>& AllRecipes() {
  // Filled on the first call and then shared by reference.
  static const std::vector<Recipe> recipes = [] {
    std::vector<Recipe> r = {
        {"click", MakeClick},
        {"purchase", MakePurchase},
        {"no-money", MakeNoMoney},
        {"crash", MakeCrash},
        {"crash-1", MakeCrash1},
        {"explosion", MakeExplosion},
        {"ignite", MakeIgnite},
        {"bone-crack", MakeBoneCrack},
        {"impact_1", [] { return MakeImpact("impact_1", 71); }},
        {"impact_3", [] { return MakeImpact("impact_3", 73); }},
        {"impact_4", [] { return MakeImpact("impact_4", 74); }},
        {"impact_5", [] { return MakeImpact("impact_5", 75); }},
        {"scream_0", [] { return MakeScream(0); }},
        {"scream_2", [] { return MakeScream(2); }},
        {"scream_3", [] { return MakeScream(3); }},
        {"SlowmotionIn", MakeSlowmotionIn},
        {"SlowmotionOut", MakeSlowmotionOut},
        {"background-music", MakeMusic},
    };
    // The loop variable is captured by value because make runs long after the loop has ended; this
    // adds engine_0 to engine_4.
    for (int v = 0; v < 5; ++v) r.push_back({"engine_" + std::to_string(v), [v] { return MakeEngineLoop(v); }});
    return r;
  }();
  return recipes;
}

}  // namespace soundgen
