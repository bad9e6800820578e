#pragma once
// Takes the replay file of the level's run from the level's load on: when it wakes (it is made
// first in the level) the run's settings, the seed the load started the random source from and
// the game's clocks; then at the end of every frame that frame's length and input changes, until
// the run ends. The end panel's SAVE REPLAY writes it into the data folder's replay folder, and
// `stickman-hurtle --replay FILE` plays it again to the same end. The level kit puts one in every
// level.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "replay/RunTake.h"

namespace sh::replay {

class ReplayFileRecorder : public eng::Component {
 public:
  static inline eng::Ref<ReplayFileRecorder> instance;

  // Scene-set: the settings of the run about to start in scene `scene` named `level`, read from
  // the preferences (vehicle, outfit, ramp and what else shapes a run).
  std::function<ReplayFile(int scene, const std::string& level)> startOfRun;
  // A run that has not ended after this many frames is no longer taken.
  int64_t maxFrames = 60 * 60 * 10;

  void Awake() override;
  void OnDestroy() override;

  // The run has ended: its file is whole and can be saved.
  bool ended() const { return take_ && take_->ended(); }
  // The file as taken so far (null before the level woke).
  const ReplayFile* file() const { return take_ ? &take_->file() : nullptr; }
  // Writes the ended run's file atomically as "replay-N.json" (the first free N) into `folder`,
  // by default the data folder's replay folder. The path written, or empty with `error` set (the
  // run has not ended, the folder or the file cannot be written); nothing is changed then.
  std::filesystem::path Save(std::string& error, const std::filesystem::path& folder = {});
  // The last file written ("" before).
  const std::filesystem::path& lastSaved() const { return lastSaved_; }

 private:
  void FrameEnded();

  std::optional<RunTake> take_;
  int64_t frame_ = 0;
  std::optional<eng::SubscriptionId> frameEnd_;
  std::filesystem::path lastSaved_;
};

}  // namespace sh::replay
