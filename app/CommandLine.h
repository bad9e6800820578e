#pragma once
// The executable's options. Unknown options and bad values are refused with a reason.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Screenshot {
  std::string file;
  double atSeconds = -1;  // real seconds since start; < 0 means the last frame
};

struct Autoplay {
  float ramp = 0.5f;      // ramp height 0..1
  float press = -1;       // game time of the dismount press; < 0: never pressed
  float release = -1;     // game time of the release; < 0: right after the press
};

struct Options {
  bool headless = false;
  int scene = -1;  // -1: the default first scene
  std::string dataDir;
  std::string lang;
  uint64_t seed = 1;
  int64_t frames = -1;       // stop after this many frames
  double maxSeconds = -1;    // stop after this much real time (frame-stepped when headless)
  std::optional<Autoplay> autoplay;
  std::vector<Screenshot> screenshots;
  std::string statsJson;
  std::string settingsUrl;  // replaces the build's settings host when set
  std::string saveReplay;  // write the run's replay file here
  std::string replay;      // play this replay file
  std::string exportVideo;  // with replay: draw the replayed run into this video file
  int videoFps = 60;
  bool seedGiven = false;
  std::string host = "desktop";
  bool help = false;
  bool version = false;
  bool listScenes = false;  // print the scenes of the build ("index name" a line) and stop
};

// The process's exit codes.
enum ExitCode : int {
  kExitOk = 0,      // everything asked for was done and written
  kExitFailed = 1,  // an output (screenshot, statistics, saved progress) could not be written
  kExitUsage = 2,   // a refused option or value, or an unusable input or output path
};

struct ParseResult {
  Options options;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageLine();
// The usage line, then one line per option saying what it does (--help).
std::string HelpText();
// "stickman-hurtle 0.1.0" (--version).
std::string VersionLine();

}  // namespace app
