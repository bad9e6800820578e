// goalplayer: searches the player's choices for settings that complete a level's goal.
//
//   goalplayer --level N [--seed S] [--tries T] [--vehicles 0,1,2] [--quiet]
//   goalplayer --level N --play ramp=R,press=P,release=Q,vehicle=V [--shots DIR]
//   goalplayer --level N --centre ramp=R,press=P,release=Q,vehicle=V [--tries T]
//
// --centre starts from completing settings and walks to the middle of the range of settings that
// complete the goal (every neighbour completing it too), the settings to store for a test.
// Prints every try and then the first settings that complete the goal, or the best reached.
// Exit code 0 when the goal was completed (or, with --play, the run ended), 1 otherwise, 2 on
// bad arguments.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "content/levels/Levels.h"
#include "engine/core/Log.h"
#include "tools/goalplayer/GoalPlayer.h"

namespace {

// Accepts the text only if all of it is a decimal number within lo..hi, and leaves out unchanged
// otherwise. Empty text needs its own test, since strtoll then stops on the terminator just as it
// does after a good number. An overflowing number comes back as the largest or smallest long long,
// which the limits used here reject.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Unlike ParseInt this writes out even on failure, so the result has to be checked before the
// value is used.
bool ParseDouble(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

// "ramp=0.5,press=1.2,release=1.5,vehicle=0"; unnamed words keep their defaults.
bool ParseSettings(const std::string& text, goalplayer::Settings& s) {
  std::stringstream in(text);
  std::string word;
  // Words are applied as they are read: a repeated key takes its last value, and on failure s may
  // already be partly changed, so callers drop it.
  while (std::getline(in, word, ',')) {
    const auto eq = word.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
    double v = 0;
    if (!ParseDouble(value, v)) return false;
    // A known key with a value out of range falls through to the final else, so ramp=1.5 fails
    // just like an unknown key. For the vehicle the range is tested before the cast to int, and
    // 2.5 fails the whole-number test.
    if (key == "ramp" && v >= 0 && v <= 1) s.ramp = static_cast<float>(v);
    else if (key == "press") s.press = v;
    else if (key == "release") s.release = v;
    else if (key == "vehicle" && v >= 0 && v <= 4 && v == static_cast<int>(v)) s.vehicle = static_cast<int>(v);
    else return false;
  }
  return true;
}

// Returns the exit code for bad arguments, so main can print and leave in one statement.
int Usage(const char* why) {
  std::fprintf(stderr, "goalplayer: %s\nusage: goalplayer --level N [--seed S] [--tries T] [--vehicles 0,1] [--quiet]\n"
                       "       goalplayer --level N --play ramp=R,press=P,release=Q,vehicle=V [--shots DIR]\n"
                       "       goalplayer --level N --centre ramp=R,press=P,release=Q,vehicle=V [--tries T]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A level of -1 stands for "not given"; ParseInt accepts nothing below 0 for it.
  long long level = -1, seed = 1, tries = 60;
  std::vector<int> vehicles{0};
  std::string play, shots, centre;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option without its value matches none of the branches below and ends in the last else,
    // which is why that message says "incomplete".
    const bool hasValue = i + 1 < argc;
    if (a == "--quiet") {
      quiet = true;
    } else if (a == "--level" && hasValue) {
      if (!ParseInt(argv[++i], 0, content::levels::kLevelCount - 1, level)) return Usage("--level takes 0..19");
    } else if (a == "--seed" && hasValue) {
      // The limit of 2^62 lies below the value strtoll returns on overflow, so a seed too large to
      // hold is refused instead of being replaced.
      if (!ParseInt(argv[++i], 0, 1LL << 62, seed)) return Usage("--seed takes a non-negative integer");
    } else if (a == "--tries" && hasValue) {
      if (!ParseInt(argv[++i], 1, 100000, tries)) return Usage("--tries takes 1..100000");
    } else if (a == "--vehicles" && hasValue) {
      // The list replaces the default vehicle. Repeats are kept and act as weights in the search:
      // 0,0,1 draws vehicle 0 twice as often as 1.
      vehicles.clear();
      std::stringstream in(argv[++i]);
      std::string word;
      long long v = 0;
      while (std::getline(in, word, ',')) {
        if (!ParseInt(word, 0, 4, v)) return Usage("--vehicles takes ids 0..4 separated by commas");
        vehicles.push_back(static_cast<int>(v));
      }
      if (vehicles.empty()) return Usage("--vehicles needs at least one id");
    } else if (a == "--play" && hasValue) {
      play = argv[++i];
    } else if (a == "--centre" && hasValue) {
      centre = argv[++i];
    } else if (a == "--shots" && hasValue) {
      shots = argv[++i];
    } else {
      return Usage(("unknown or incomplete argument " + a).c_str());
    }
  }
  if (level < 0) return Usage("--level is required");
  if (quiet) eng::logging::SetMinimumLevel(eng::LogLevel::Warning);
  const int lv = static_cast<int>(level);

  // Comes ahead of --centre, so --play wins if both are given; --tries and --vehicles have no
  // effect on it.
  if (!play.empty()) {
    goalplayer::Settings s;
    if (!ParseSettings(play, s)) return Usage("--play takes ramp=R,press=P,release=Q,vehicle=V");
    goalplayer::PlayOptions options;
    options.seed = static_cast<uint64_t>(seed);
    if (!shots.empty()) {
      // For level 3 and DIR out this gives out/level3-run.png; the folder is created when the
      // picture is saved.
      options.midRunShot = shots + "/level" + std::to_string(lv) + "-run.png";
      options.endPanelShot = shots + "/level" + std::to_string(lv) + "-end.png";
    }
    const goalplayer::Outcome o = goalplayer::Play(lv, s, options);
    std::printf("level %d %s: %s\n", lv, goalplayer::Describe(s).c_str(), goalplayer::Describe(o).c_str());
    return o.finished ? 0 : 1;
  }

  // Shared by --centre and the search. Both count tries from 0, so one is added for print, and the
  // flush shows each line at once even through a pipe.
  auto printTry = [lv](int i, const goalplayer::Settings& s, const goalplayer::Outcome& o) {
    std::printf("level %d try %d %s: %s\n", lv, i + 1, goalplayer::Describe(s).c_str(),
                goalplayer::Describe(o).c_str());
    std::fflush(stdout);
  };

  if (!centre.empty()) {
    goalplayer::Settings s;
    if (!ParseSettings(centre, s)) return Usage("--centre takes ramp=R,press=P,release=Q,vehicle=V");
    goalplayer::CentreOptions options;
    // --tries limits the plays of the whole walk; settings met again are not played twice and cost
    // nothing.
    options.maxTries = static_cast<int>(tries);
    options.play.seed = static_cast<uint64_t>(seed);
    options.onTry = printTry;
    const goalplayer::CentreResult r = goalplayer::Centre(lv, s, options);
    std::printf("%s after %d tries: %s, %d of %d neighbours complete it too (%s)\n",
                r.completed ? "CENTRE" : "MISSED", r.tries, goalplayer::Describe(r.settings).c_str(),
                r.neighboursCompleted,
                r.neighbours, goalplayer::Describe(r.outcome).c_str());
    return r.completed ? 0 : 1;
  }

  goalplayer::SearchOptions options;
  // Here --seed picks the order of the tries while the engine keeps the default seed in
  // PlayOptions; --play and --centre hand --seed to the engine instead. To replay a found result,
  // run --play without --seed.
  options.seed = static_cast<uint64_t>(seed);
  options.maxTries = static_cast<int>(tries);
  options.vehicles = vehicles;
  options.onTry = printTry;
  const goalplayer::SearchResult r = goalplayer::Search(lv, options);
  std::printf("%s after %d tries: %s (%s)\n", r.found ? "FOUND" : "BEST", r.tries, goalplayer::Describe(r.settings).c_str(),
              goalplayer::Describe(r.outcome).c_str());
  return r.found ? 0 : 1;
}
