#pragma once
// A replay file: everything needed to play a run again by simulating it from the start - the
// scene, the vehicle, the outfit, the ramp height and the other settings that shape a run, the
// random seed, the length of every frame and the frame of every input - and the run's outcome,
// so that the replay can check it ended the same way.
//
// The file is JSON, a few KiB for a headless run (equal frame lengths are stored as one entry).
// Parse refuses, with a reason, any file that is not exactly a replay of a version this game
// plays: a file cut short, another version, values out of range.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sh::replay {

// The version this game writes, and the oldest it still plays. Version 2 added touches, version 3
// the clocks at the level's load and the screen's size; an older file is read as it stands (no
// touches; a level loaded at start-up, on a screen of unknown size).
inline constexpr int kReplayFormatVersion = 3;
inline constexpr int kOldestReplayFormatVersion = 1;

// A change of input seen in a frame: a key held or let go; the pointer (left mouse button)
// pressed, moved while pressed, or released, at a screen point; or a finger put down, moved or
// lifted at a screen point.
struct InputEvent {
  enum class Kind { key, pointer, touch };
  enum class TouchPhase { down, move, up };
  int64_t frame = 0;
  Kind kind = Kind::key;
  int key = 0;  // eng::Input::KeyCode
  float x = 0, y = 0;
  bool down = false;  // the key, button or finger is down after the change
  int finger = 0;     // touches: the finger's id
  TouchPhase touch = TouchPhase::down;
  bool operator==(const InputEvent&) const = default;
};

// `count` frames in a row of `seconds` each.
struct FrameTimes {
  int64_t count = 0;
  double seconds = 0;
  bool operator==(const FrameTimes&) const = default;
};

// How the run ended: at which frame, with which statistics and where every body was.
struct RunOutcome {
  int64_t frame = -1;     // the frame after which it was taken
  bool finished = false;  // a run had ended (the statistics are its)
  float airTime = 0, maxHeight = 0, maxDistance = 0;
  int fracturesCount = 0, totalMoneyEarned = 0;
  uint32_t bodies = 0;    // active bodies then
  uint64_t poseHash = 0;  // of every active body's position and rotation, in scene order
  float playerX = 0, playerY = 0;
  bool operator==(const RunOutcome&) const = default;
};
// What differs between the recorded and the replayed outcome, one phrase each (empty: the same).
std::vector<std::string> Differences(const RunOutcome& recorded, const RunOutcome& replayed);

// The game's clocks when the level loaded: a level loaded later in a session starts at a later
// time (and with a part of a physics step left over) than one loaded at start-up, and the game
// reads its clocks. A replay sets them so before it loads the level.
struct ClockAtLoad {
  double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
  bool operator==(const ClockAtLoad&) const = default;
};

struct ReplayFile {
  // What this build writes into gameVersion (the game sets it at start).
  static inline std::string thisGameVersion;

  int version = kReplayFormatVersion;  // as read (an older file is written again as this version)
  std::string gameVersion;  // of the build that recorded it (informative)
  int scene = 1;
  std::string level;  // the scene's name
  uint64_t seed = 1;
  int vehicle = 0;                      // the vehicle preset
  std::map<std::string, int> outfit;    // item worn per outfit unit
  float ramp = 0.5f;                    // ramp height 0..1
  std::map<std::string, double> settings;  // the other preferences that shape a run
  ClockAtLoad clock;
  // The size of the screen the pointer and touch positions are on, in pixels (0: not known).
  int screenWidth = 0, screenHeight = 0;
  std::vector<FrameTimes> frameTimes;
  std::vector<InputEvent> inputs;  // in frame order
  std::optional<RunOutcome> outcome;

  int64_t frameCount() const;
  // The length of frame `frame` (the last entry's for frames past the end).
  double FrameSeconds(int64_t frame) const;
  void AddFrame(double seconds);

  std::string ToJson() const;
  // The file read from text; nullopt with `error` set when it is not a usable replay.
  static std::optional<ReplayFile> Parse(const std::string& text, std::string& error);
  static std::optional<ReplayFile> Load(const std::filesystem::path& path, std::string& error);
  // Written atomically: the old file stays whole when the write fails.
  bool Save(const std::filesystem::path& path, std::string& error) const;
};

}  // namespace sh::replay
