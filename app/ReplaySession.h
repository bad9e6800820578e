#pragma once
// Replay files on the command line. Recording (--save-replay): the run's settings are taken
// before the level loads, every frame's length and input after it runs, and the outcome when
// the first run ends (or at the last frame). Playing (--replay): the file's settings go into the
// scratch data folder the replay runs in, its input is scripted frame by frame with the recorded
// frame lengths, and at the recorded outcome's frame the replayed run is compared with it.
#include <filesystem>
#include <optional>
#include <string>

#include "replay/ReplayFile.h"
#include "replay/RunCapture.h"
#include "replay/RunTake.h"

namespace app {

// Moves the file's pointer and touch positions from the screen they were given on to one of
// `width` x `height` (nothing when the file does not know its screen, or it is that size).
void FitInputToScreen(sh::replay::ReplayFile& file, int width, int height);

class ReplayRecording {
 public:
  ReplayRecording(std::filesystem::path path, sh::replay::ReplayFile start)
      : path_(std::move(path)), take_(std::move(start)) {}
  // After frame `frame` of `seconds` ran.
  void FrameDone(int64_t frame, double seconds) { take_.FrameDone(frame, seconds); }
  // Takes the outcome at the last frame when no run ended, and writes the file.
  bool Finish(std::string& error);

 private:
  std::filesystem::path path_;
  sh::replay::RunTake take_;
};

class ReplayPlayback {
 public:
  explicit ReplayPlayback(sh::replay::ReplayFile file) : file_(std::move(file)), input_(file_.inputs) {}
  const sh::replay::ReplayFile& file() const { return file_; }
  // The recorded frames are being played (false after the last one).
  bool playing(int64_t frame) const { return frame < file_.frameCount(); }
  // Before frame `frame`: its input, and its length.
  double BeforeFrame(int64_t frame);
  // After frame `frame`: true once the outcome was compared (matched() then tells).
  bool AfterFrame(int64_t frame);
  bool checked() const { return checked_; }
  bool matched() const { return matched_; }

 private:
  sh::replay::ReplayFile file_;
  sh::replay::InputPlayer input_;
  bool checked_ = false, matched_ = false;
};

// An empty folder of its own under the system's temporary folder, removed with everything in it
// when the object goes (the preferences let it go first).
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  bool ok() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
};

}  // namespace app
