#pragma once
// The best run of every level: the most money one run earned, the farthest distance and the
// longest air time, kept in the preferences ("best_money<i>", "best_distance<i>",
// "best_air_time<i>"). The end of a run compares its figures with them as the end panel shows
// them (air time to the tenth of a second, distance to the centimetre), so a figure that reads the
// same as the best is no new best; every figure that beats its best replaces it and is saved.
#include "game/RaceStats.h"

namespace sh {

struct LevelBest {
  int money = 0;
  float distance = 0;  // metres
  float airTime = 0;   // seconds
  bool any() const { return money > 0 || distance > 0 || airTime > 0; }
};

// Which figures of a run beat the level's best.
struct NewBests {
  bool money = false, distance = false, airTime = false;
  bool any() const { return money || distance || airTime; }
};

class BestScores {
 public:
  // Levels 0..kMaxLevel have best scores.
  static constexpr int kMaxLevel = 99;

  // The stored best of a level (zeros when none, or for a level out of range).
  static LevelBest Get(int level);
  // Compares the run with the level's best, stores and saves the figures it beats and tells which
  // they were. Nothing is compared or stored for a level out of range (logged) or while off.
  static NewBests Record(int level, const RaceStats& run);

  // Best scores are kept unless switched off: a replayed run plays again what was already
  // played, so it neither counts nor shows as a new best.
  static void SetKept(bool kept);
  static bool kept();

  // A figure as the end panel shows it: air time to 0.1 s, distance to 0.01 m.
  static float ShownAirTime(float seconds);
  static float ShownDistance(float metres);
};

}  // namespace sh
