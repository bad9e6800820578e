/*
 * Settles a level's goal in one of two ways: level objects push completion through the static
 * CompleteGoal, or a derived manager computes it inside GetGoal. The base GetGoal returns whatever
 * was pushed. The overrides overwrite progress on each call, so a pushed completion does not
 * survive them.
 */
#include "levels/LevelGoalManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "levels/SimpleRing.h"

namespace sh {

eng::Ref<LevelGoalManager> LevelGoalManager::instance;

void LevelGoalManager::OnDestroy() {
  // Another manager may have registered since; its entry must stay.
  if (instance == this) instance = nullptr;
}

LevelGoal LevelGoalManager::GetGoal(const RaceStats&) { return goal; }

bool LevelGoalManager::CompleteGoal(const char* who) {
  if (!instance) {
    eng::LogWarning(who, " reached its goal, but the level has no goal manager");
    return false;
  }
  instance->goal.progress = GoalProgress::completed;
  return true;
}

namespace {
std::vector<eng::Ref<SimpleRing>> SceneRings() {
  std::vector<eng::Ref<SimpleRing>> out;
  for (SimpleRing* r : eng::FindObjectsOfType<SimpleRing>(true)) out.emplace_back(r);
  return out;
}
}  // namespace

void Level5GoalManager::Start() { rings = SceneRings(); }

LevelGoal Level5GoalManager::GetGoal(const RaceStats&) {
  // Rings that no longer exist are passed over, and an empty list counts as completed.
  bool all = true;
  for (const auto& r : rings)
    if (r && !r->activated) all = false;
  goal.progress = all ? GoalProgress::completed : GoalProgress::failed;
  return goal;
}

void Level13GoalManager::Register() {
  LevelGoalManager::Register();
  startPositions.clear();
  // An empty pin still gets an entry, so both lists share their indexes.
  for (const auto& pin : pins) startPositions.push_back(pin ? pin->transform().position() : eng::Vec3{});
}

void Level13GoalManager::Start() { rings = SceneRings(); }

LevelGoal Level13GoalManager::GetGoal(const RaceStats&) {
  bool all = true;
  for (size_t i = 0; i < pins.size(); ++i) {
    const eng::GameObject* pin = pins[i].get();
    // A pin knocked out of the level altogether has certainly moved.
    if (!pin) continue;
    // A pin without a recorded start is compared with itself, has moved 0 and fails the goal.
    const eng::Vec3 start = i < startPositions.size() ? startPositions[i] : pin->transform().position();
    // Straight-line distance: shifts of 0.03 and 0.04 on two axes make 0.05, too little.
    if ((pin->transform().position() - start).magnitude() < 0.1f) all = false;
  }
  goal.progress = all ? GoalProgress::completed : GoalProgress::failed;
  return goal;
}

LevelGoal Level0GoalManager::GetGoal(const RaceStats& raceStats) {
  // Strictly greater: landing exactly on targetDistance fails.
  goal.progress = raceStats.maxDistance > targetDistance ? GoalProgress::completed : GoalProgress::failed;
  return goal;
}

}  // namespace sh
