#pragma once
// The synthesis recipe of each sound (Effects.cpp, Voices.cpp, Engines.cpp, Music.cpp).
#include <cstdint>
#include <string>

#include "tools/soundgen/Sounds.h"

namespace soundgen {

Sound MakeClick();
Sound MakePurchase();
Sound MakeNoMoney();
Sound MakeCrash();
Sound MakeCrash1();
Sound MakeExplosion();
Sound MakeIgnite();
Sound MakeBoneCrack();
Sound MakeImpact(const std::string& name, uint64_t seed);
Sound MakeSlowmotionIn();
Sound MakeSlowmotionOut();
Sound MakeScream(int variant);
// Vehicle ids of the shop: 0 bicycle, 1 shopping cart, 2 motorbike, 3 go-kart, 4 monster truck.
Sound MakeEngineLoop(int vehicle);
Sound MakeMusic();

}  // namespace soundgen
