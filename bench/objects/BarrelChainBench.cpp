// Thirty explosive barrels in six chains of five among ten tumbling ragdolls: one frame with one
// physics step in which every barrel of every chain goes off, against the same frame without
// explosions. The goal is that the physics step with the explosions costs at most twice the quiet
// one. A step (`step_min_ms`, `step_median_ms`: its fastest and middle run) is timed from the first
// fixed-step call to the first per-frame call after it: the fixed-step calls, the world's step
// with its contact calls and the pose writes after it.
//
// The first barrel of each chain is set off in one of two places (the rest go off in its call):
//  - explosions:1, by a hit: in the step after the world has moved, where an impact's contact
//    call sets a barrel off in the game (barrels go off by impact only). The bodies the blasts
//    throw are then solved by the next step;
//  - explosions:2, by a shot: at the start of the step, before the world moves, so that the same
//    step also solves the thrown bodies (no weapon in the game shoots barrels yet).
// `next_step_min_ms`, `next_step_median_ms` time the step after, in which the thrown bodies fly.
// The frame around the step (`frame_min_ms`, `frame_median_ms`; the benchmark's own time is the
// frame's mean) adds what follows the step: the effects' first frame (particle births) and the
// blown-up barrels' removal. `detonate_ms` is what the detonations themselves take (queries,
// pushes, damage, effects).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera_fx/EffectsManager.h"
#include "content/effects/EffectPrefabs.h"
#include "content/objects/ObjectPrefabs.h"
#include "content/stickman/StickmanPrefab.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderDevice.h"
#include "engine/physics/Rigidbody.h"
#include "levels/ExplosiveBarrel.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPlayer.h"

namespace {

constexpr int kChains = 6, kBarrelsPerChain = 5, kRagdolls = 10;

using Clock = std::chrono::steady_clock;

// Made before anything else in the scene, so that its calls come first in their passes: when armed,
// its fixed-step call starts the step's clock and runs `atStepStart`, and its next per-frame call,
// the first after the step, stops it.
class StepClock : public eng::Component {
 public:
  std::function<void()> atStepStart;
  void Arm() {
    armed_ = true;
    stepped_ = false;
  }
  // The last armed step's length, or a negative number if it has not run.
  double stepSeconds() const { return stepped_ ? std::chrono::duration<double>(end_ - start_).count() : -1; }
  void FixedUpdate() override {
    if (!armed_ || stepped_) return;
    start_ = Clock::now();
    if (atStepStart) atStepStart();
    stepped_ = true;
  }
  void Update() override {
    if (!armed_ || !stepped_) return;
    end_ = Clock::now();
    armed_ = false;
  }

 private:
  bool armed_ = false, stepped_ = false;
  Clock::time_point start_, end_;
};

// Runs `action` in the coming step once the world has moved and its contact calls are done:
// where an impact's contact call sets a barrel off.
eng::Routine AfterPhysics(std::function<void()> action) {
  co_await eng::WaitFixedStep();
  action();
}

enum class SetOff { None = 0, ByHit = 1, ByShot = 2 };

class BarrelScene {
 public:
  BarrelScene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    static int n = 0;
    dir_ = std::filesystem::temp_directory_path() / ("objects-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::create_directories(dir_);
    eng::EngineConfig config;
    config.dataDir = dir_.string();
    config.headlessFrameTime = 0.02;  // one physics step per frame
    engine_ = std::make_unique<eng::Engine>(config);
    if (auto* device = eng::RenderDevice::Get()) device->SetDrawing(false);
    clock_ = &eng::CreateObject("StepClock").AddComponent<StepClock>();
    sh::content::BuildEffectsManager().RegisterSound("explosion", nullptr);
    content::objects::RegisterObjectPrefabs();
    auto& ground = eng::CreateObject("Ground");
    ground.transform().SetPosition({40, -0.5f, 0});
    ground.AddComponent<eng::BoxCollider>().SetSize({200, 1, 1});
    eng::Prefab ragdoll{"StickmanRagdoll", [](eng::GameObject& root) { sh::BuildStickman(root, {true}); }};
    // Chains of barrels 2.5 apart, 20 m from one chain to the next; two stickmen in each gap,
    // within reach of the chain's last barrel.
    for (int c = 0; c < kChains; ++c) {
      const float x0 = static_cast<float>(c) * 20;
      for (int b = 0; b < kBarrelsPerChain; ++b) {
        auto& barrel = content::objects::BuildExplosiveBarrel({x0 + static_cast<float>(b) * 2.5f, 0, 0});
        if (b == 0) firsts_.emplace_back(&barrel);
      }
      for (float dx : {13.f, 17.f})
        if (ragdolls_ < kRagdolls) {
          eng::Instantiate(ragdoll, {x0 + dx, 0.2f, 0});
          ++ragdolls_;
        }
    }
    // Warm the explosion pool as a level with barrels does.
    for (int i = 0; i < kChains * kBarrelsPerChain; ++i)
      sh::EffectsManager::instance().SummonParticle<sh::ExplosionParticle>({-1000, -1000, 0}, eng::Quat::identity());
    // Settle: the ragdolls collapse and lie still among the barrels.
    engine_->RunGameSeconds(6);
  }
  ~BarrelScene() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The frame; `detonateSeconds` gets the time the detonations themselves took, `stepSeconds` the
  // physics step's.
  void Frame(SetOff setOff, double& detonateSeconds, double& stepSeconds) {
    auto setOffChains = [this, &detonateSeconds] {
      const auto start = Clock::now();
      for (auto& b : firsts_)
        if (b) b->Detonate();
      detonateSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    };
    clock_->atStepStart = [setOff, setOffChains] {
      if (setOff == SetOff::ByShot) setOffChains();
    };
    if (setOff == SetOff::ByHit) clock_->StartRoutine(AfterPhysics(setOffChains));
    clock_->Arm();
    engine_->Frame();
    stepSeconds = clock_->stepSeconds();
  }
  // The frame after, with nothing set off.
  double NextFrame() {
    double none = 0, step = -1;
    Frame(SetOff::None, none, step);
    return step;
  }
  // Sets every ragdoll tumbling (the same in both variants), so that the step solves moving bodies
  // whether or not an explosion wakes them.
  void Stir() {
    for (sh::StickmanPlayer* p : eng::FindObjectsOfType<sh::StickmanPlayer>())
      if (sh::StickmanPhysicsController* pc = p->PhysicsController())
        pc->ApplyRbFuncToAllLimbs([](eng::Rigidbody& rb) {
          rb.SetVelocity({1.5f, 3, 0});
          rb.SetAngularVelocity({0, 0, 2});
        });
  }
  int BarrelsLeft() const { return static_cast<int>(eng::FindObjectsOfType<sh::ExplosiveBarrel>().size()); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::Engine> engine_;
  std::vector<eng::Ref<sh::ExplosiveBarrel>> firsts_;
  eng::Ref<StepClock> clock_;
  int ragdolls_ = 0;
};

void BM_StepWithRagdollsAndBarrels(benchmark::State& state) {
  const auto setOff = static_cast<SetOff>(state.range(0));
  const bool explode = setOff != SetOff::None;
  double detonateSeconds = 0;
  std::vector<double> frames, steps, nextSteps;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<BarrelScene>();
    if (scene->BarrelsLeft() != kChains * kBarrelsPerChain) {
      state.SkipWithError("a barrel went off while the scene settled");
      break;
    }
    scene->Stir();
    state.ResumeTiming();
    const auto start = Clock::now();
    double step = -1;
    scene->Frame(setOff, detonateSeconds, step);
    frames.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    const double next = scene->NextFrame();
    if (step < 0 || next < 0) {
      state.SkipWithError("the frame ran no physics step");
      break;
    }
    steps.push_back(step);
    nextSteps.push_back(next);
    const int left = scene->BarrelsLeft();
    scene.reset();
    if (left != (explode ? 0 : kChains * kBarrelsPerChain)) {
      state.SkipWithError("the chains did not go off as they should");
      break;
    }
    state.ResumeTiming();
  }
  auto report = [&state](std::vector<double>& times, const std::string& name) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters[name + "_min_ms"] = times.front() * 1000;
    state.counters[name + "_median_ms"] = times[times.size() / 2] * 1000;
  };
  report(frames, "frame");
  report(steps, "step");
  report(nextSteps, "next_step");
  state.counters["detonate_ms"] = benchmark::Counter(detonateSeconds * 1000 / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_StepWithRagdollsAndBarrels)
    ->ArgName("explosions")
    ->Arg(static_cast<int>(SetOff::None))
    ->Arg(static_cast<int>(SetOff::ByHit))
    ->Arg(static_cast<int>(SetOff::ByShot))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

BENCHMARK_MAIN();
