#pragma once
// A fresh engine with its own temporary data folder, for one test case.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "tests/support/TempDir.h"

namespace vehicles_test {

class TestEngine {
 public:
  TestEngine() {
    eng::EngineConfig config;
    config.dataDir = dir_.string();
    engine_ = std::make_unique<eng::Engine>(config);
  }
  ~TestEngine() { engine_.reset(); }
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  eng::Engine& engine() { return *engine_; }

 private:
  testsupport::TempDir dir_{"sh-vehicles"};
  std::unique_ptr<eng::Engine> engine_;
};

// Flat ground along y = 0 from x = -30 on, ending in a solid wall whose face is at `wallX`
// (no wall when wallX is 0).
inline void BuildRunUp(float wallX, float groundLength = 400) {
  eng::GameObject& ground = eng::CreateObject("Ground");
  ground.AddComponent<eng::EdgeCollider>().SetPoints({{-30, 0}, {groundLength, 0}});
  auto& slab = eng::CreateObject("GroundSlab").AddComponent<eng::BoxCollider>();
  slab.SetCenter({groundLength / 2 - 15, -1, 0});
  slab.SetSize({groundLength + 30, 2, 1});
  if (wallX != 0) {
    eng::GameObject& wall = eng::CreateObject("Wall");
    wall.transform().SetPosition({wallX + 1, 3, 0});
    wall.AddComponent<eng::BoxCollider>().SetSize({2, 6, 1});
  }
}

}  // namespace vehicles_test
