#pragma once
// Plays a run by itself through the same input a player uses: holds the gas (Space) from the
// start, presses the dismount key (Enter) at one game time and releases it at another, and asks the
// engine to quit shortly after the first run has ended.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Component.h"

namespace app {

class AutoplayDriver : public eng::Component {
 public:
  Autoplay settings;
  double quitDelayAfterRun = 2.0;  // real seconds of the end panel before quitting

  void Update() override;

 private:
  bool pressed_ = false, released_ = false;
  double endSeenAt_ = -1;
};

// What a program run could not write, for its exit code.
struct RunReport {
  std::vector<std::string> failures;
  void Fail(std::string what) { failures.push_back(std::move(what)); }
};

// Writes every finished run's statistics and the balance to a JSON file (replaced atomically
// after each run). "balance" is the saved balance; when the balance could not be saved the file
// says "unsavedBalance" instead, and a file that cannot be written counts as a failure.
class StatsRecorder : public eng::Component {
 public:
  std::string path;
  std::shared_ptr<RunReport> report;
  void Update() override;
  // Writes the runs so far; false (logged, and reported) when the file could not be written.
  bool Write();

 private:
  int seenRuns_ = 0;
  const void* seenController_ = nullptr;
  nlohmann::json runs_ = nlohmann::json::array();  // every finished run so far
};

}  // namespace app
