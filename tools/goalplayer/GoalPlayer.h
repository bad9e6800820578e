#pragma once
// The goal player: plays a level headless through the real game (the same scenes, the same keys
// a player presses: gas held from the start, the dismount key pressed and released at chosen
// game times) and searches the player's choices (ramp height, the two dismount moments, the
// vehicle) for settings that complete the level's goal. Every try starts a fresh engine with its
// own data folder, so tries do not influence each other and a try replays exactly.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace goalplayer {

// One try: what a player chooses before and during the run.
struct Settings {
  float ramp = 0.5f;      // the ramp-height slider, 0..1
  double press = 1.5;     // game time of the dismount press; negative: never pressed
  double release = 1.8;   // game time of the release
  int vehicle = 0;        // the vehicle preset ("composition-id")
};

// What a try showed.
struct Outcome {
  bool loaded = false;           // the level's scene exists and spawned its actors
  bool finished = false;         // the run ended by itself
  bool goalCompleted = false;
  bool hasGoal = false;
  double gameSeconds = 0;        // game time when the run ended (or the limit)
  double wallSeconds = 0;        // wall time the run took, from its first frame to its end
  double cpuSeconds = 0;         // the same span in processor time of the playing thread
  float airTime = 0, maxHeight = 0, maxDistance = 0;
  int fractures = 0, money = 0;
  bool finite = true;            // every statistic and body position stayed a finite number
  float maxLimbSpeed = 0;        // fastest stickman limb seen (any stickman of the level), m/s
  double throwTime = -1;         // game time of the throw (a wheel broke off); -1: never thrown
  float throwSpeed = 0;          // the player's vehicle's top speed before the throw, m/s
  bool bodyLeftWorld = false;    // some body went beyond the world's bounds
  std::string escapedBody;       // the first one that did
};

struct PlayOptions {
  uint64_t seed = 1;             // the engine's random seed
  double maxGameSeconds = 30;    // a run not ended by then counts as not finished
  // Screenshots (PNG; empty: none): mid-run (1.8 s of game time after the throw, or at the end
  // of a run without one), and of the end panel.
  std::string midRunShot, endPanelShot;
  // Looks at every body every few frames (limb speeds, world bounds); benchmarks turn it off.
  bool watchBodies = true;
  // Called once half a real second after the throw (or at the end of a run without one), with
  // the level in flight and drawing on (benchmarks measure the drawn frame there).
  std::function<void()> atMidRun;
};

// Plays level `level` (0..19) once.
Outcome Play(int level, const Settings& settings, const PlayOptions& options = {});

// Bounds of the world: a body beyond them has left the level.
inline constexpr float kWorldMinX = -250, kWorldMaxX = 700, kWorldMinY = -40, kWorldMaxY = 400;

struct SearchOptions {
  uint64_t seed = 1;             // drives the order of the tries; the same seed, the same search
  int maxTries = 60;
  std::vector<int> vehicles{0};  // the vehicles the search may choose from
  PlayOptions play;
  // Called after every try (for progress output).
  std::function<void(int, const Settings&, const Outcome&)> onTry;
};

struct SearchResult {
  bool found = false;            // `settings` completed the goal
  Settings settings;             // the first completing settings, else the best try
  Outcome outcome;
  int tries = 0;
};

// How close a try came to the goal, for "the best reached": a completed goal beats everything,
// then the distance flown for level 0, the money earned elsewhere.
double Closeness(int level, const Outcome& outcome);

// Tries settings in a seeded order until one completes the goal or the tries run out.
SearchResult Search(int level, const SearchOptions& options);

// How far apart neighbouring settings are: the ramp slider, the press moment (the release moving
// with it) and the hold between press and release (the arrow's angle).
struct Steps {
  float ramp = 0.05f;
  double press = 0.1;
  double hold = 0.05;
};

// The settings one step up and one step down in each choice, the ramp kept within 0..1 (a
// neighbour that comes out the same as `s` is left out). Settings that never press the button
// only move the ramp.
std::vector<Settings> Neighbours(const Settings& s, const Steps& steps = {});

struct CentreOptions {
  Steps steps;
  int maxTries = 60;             // plays at most, the neighbours' included
  PlayOptions play;
  std::function<void(int, const Settings&, const Outcome&)> onTry;
};

struct CentreResult {
  Settings settings;             // the settings the walk ended on
  Outcome outcome;
  bool completed = false;        // `settings` complete the goal
  int neighboursCompleted = 0;   // how many of its neighbours complete it too
  int neighbours = 0;
  int tries = 0;                 // plays made
};

// From settings that complete the goal, walks to the neighbour whose own neighbours complete it
// most often, until every neighbour completes it or no step improves: the middle of a range of
// completing settings, which a small change of the game's physics leaves completing.
CentreResult Centre(int level, const Settings& found, const CentreOptions& options = {});

// "ramp=0.50,press=1.20,release=1.55,vehicle=0" (the game's --autoplay words and the vehicle).
std::string Describe(const Settings& settings);
std::string Describe(const Outcome& outcome);

}  // namespace goalplayer
