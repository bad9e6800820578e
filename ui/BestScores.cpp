/*
 * Reads and updates the per-level records in the preferences. Record fetches the stored best
 * through Get, brings the run's distance and air time into the storable range, rounds them as
 * displayed and writes just the figures that are strictly greater, so a tie changes nothing. A
 * switch shared by the whole process turns recording off.
 */
#include "ui/BestScores.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/SavedKeys.h"

namespace sh {
namespace {

// Record checks this, Get does not: stored figures stay readable while recording is off.
bool kept_ = true;

bool InRange(int level) { return level >= 0 && level <= BestScores::kMaxLevel; }

// Whole steps of a figure as shown (tenths of a second, centimetres), for comparing.
long Steps(float value, double perUnit) { return std::lround(static_cast<double>(value) * perUnit); }

// A run's figure within what the store keeps; one that is not a number (a broken run) counts 0.
float Usable(float value, float max) { return std::isfinite(value) ? std::clamp(value, 0.f, max) : 0.f; }

}  // namespace

void BestScores::SetKept(bool kept) { kept_ = kept; }
bool BestScores::kept() { return kept_; }

// Rounds to the nearest tenth by way of whole steps: 12.34 s is 123 steps and shows as 12.3.
float BestScores::ShownAirTime(float seconds) {
  return static_cast<float>(static_cast<double>(Steps(seconds, 10)) / 10.0);
}
float BestScores::ShownDistance(float metres) {
  return static_cast<float>(static_cast<double>(Steps(metres, 100)) / 100.0);
}

LevelBest BestScores::Get(int level) {
  LevelBest best;
  if (!InRange(level)) return best;
  best.money = eng::Preferences::GetIntWithin(keys::best_money(level), keys::defaults::best_money, 0,
                                              keys::limits::best_money_max);
  best.distance = eng::Preferences::GetFloatWithin(keys::best_distance(level), keys::defaults::best_distance, 0,
                                                   keys::limits::best_distance_max);
  best.airTime = eng::Preferences::GetFloatWithin(keys::best_air_time(level), keys::defaults::best_air_time, 0,
                                                  keys::limits::best_air_time_max);
  return best;
}

NewBests BestScores::Record(int level, const RaceStats& run) {
  NewBests beat;
  if (!kept_) return beat;
  if (!InRange(level)) {
    eng::LogWarning("Best scores: no level ", level, " to keep a run's best for");
    return beat;
  }
  // Read before anything is written, so all three comparisons are against the earlier best.
  const LevelBest best = Get(level);
  // Usable has to run before the rounding, because lround gives no meaningful result for a NaN or
  // an infinity. An infinite figure counts as 0, not as the maximum.
  const float airTime = ShownAirTime(Usable(run.airTime, keys::limits::best_air_time_max));
  const float distance = ShownDistance(Usable(run.maxDistance, keys::limits::best_distance_max));
  beat.money = run.totalMoneyEarned > best.money;
  // Compared as whole steps because most decimal fractions have no exact float form. A run of
  // 57.126 m is shown as 57.13, which is 5713 steps, and does not beat a stored 57.13.
  beat.distance = Steps(distance, 100) > Steps(best.distance, 100);
  beat.airTime = Steps(airTime, 10) > Steps(best.airTime, 10);
  if (beat.money) eng::Preferences::SetInt(keys::best_money(level), run.totalMoneyEarned);
  if (beat.distance) eng::Preferences::SetFloat(keys::best_distance(level), distance);
  if (beat.airTime) eng::Preferences::SetFloat(keys::best_air_time(level), airTime);
  if (beat.any()) {
    eng::LogInfo("Level ", level, ": new best", beat.money ? " money" : "", beat.distance ? " distance" : "",
                 beat.airTime ? " air time" : "");
    // One save covers all the figures written above, and a run that beats nothing causes none.
    eng::Preferences::Save();
  }
  return beat;
}

}  // namespace sh
