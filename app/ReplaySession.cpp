/*
 * Supports recording a run, replaying it and keeping the replay's saves apart. For each replayed
 * frame, BeforeFrame applies the input and gives the length, the engine runs it, and AfterFrame
 * compares the result once the outcome's frame is reached. ScratchFolder must outlive the engine
 * that saves into it.
 */
#include "app/ReplaySession.h"

#include <cmath>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace app {

void FitInputToScreen(sh::replay::ReplayFile& file, int width, int height) {
  // An unknown recorded size leaves the positions alone and avoids dividing by zero.
  if (file.screenWidth <= 0 || file.screenHeight <= 0 || (file.screenWidth == width && file.screenHeight == height))
    return;
  const float sx = static_cast<float>(width) / static_cast<float>(file.screenWidth);
  const float sy = static_cast<float>(height) / static_cast<float>(file.screenHeight);
  // Allows one percent between the scales: 1920 x 1080 to 1280 x 720 gives 0.667 for both, while
  // 1024 x 768 gives 1.25 and 0.94 and warns, but is still scaled.
  if (std::abs(sx - sy) > 0.01f * sx)
    eng::LogWarning("Replay: the run was played on a ", file.screenWidth, " x ", file.screenHeight,
                    " screen of another shape; its taps may land elsewhere at ", width, " x ", height);
  for (sh::replay::InputEvent& e : file.inputs) {
    if (e.kind == sh::replay::InputEvent::Kind::key) continue;
    e.x *= sx;
    e.y *= sy;
  }
  // Storing the new size makes a second call with the same target do nothing instead of scaling
  // twice.
  file.screenWidth = width;
  file.screenHeight = height;
}

bool ReplayRecording::Finish(std::string& error) {
  if (!take_.Finish()) {
    error = "no frame ran";
    return false;
  }
  const sh::replay::ReplayFile& file = take_.file();
  if (!file.Save(path_, error)) return false;
  eng::LogInfo("Replay written to ", path_.string(), " (", file.frameCount(), " frames, ", file.inputs.size(),
               " input changes)");
  return true;
}

double ReplayPlayback::BeforeFrame(int64_t frame) {
  input_.Apply(frame);
  return file_.FrameSeconds(frame);
}

bool ReplayPlayback::AfterFrame(int64_t frame) {
  if (checked_) return true;
  // Without an outcome the last frame decides: with 300 frames, frame 299.
  const bool atOutcome = file_.outcome ? frame == file_.outcome->frame : frame + 1 >= file_.frameCount();
  if (!atOutcome) return false;
  checked_ = true;
  if (!file_.outcome) {
    eng::LogWarning("Replay: the file records no outcome; nothing to compare");
    matched_ = true;
    return true;
  }
  const sh::replay::RunOutcome now = sh::replay::CaptureOutcome(frame);
  const std::vector<std::string> differences = sh::replay::Differences(*file_.outcome, now);
  matched_ = differences.empty();
  if (matched_) {
    eng::LogInfo("Replay matches the recorded run at frame ", frame, " (", now.bodies, " bodies, distance ",
                 now.maxDistance, ", money ", now.totalMoneyEarned, ")");
  } else {
    std::string what;
    for (const std::string& d : differences) what += (what.empty() ? "" : "; ") + d;
    eng::LogError("Replay does not match the recorded run at frame ", frame, ": ", what);
  }
  return true;
}

ScratchFolder::ScratchFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::filesystem::path candidate = base / ("stickman-hurtle-replay-" + std::to_string(entropy()));
    // False for a folder that already exists, so another run's folder is not taken over; a new
    // number is tried instead.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  eng::LogError("Replay: no scratch folder could be made under ", base.string());
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  // RunGame gives this folder to the engine for its data, so the preferences let go before it is
  // deleted.
  eng::Preferences::Detach();
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace app
