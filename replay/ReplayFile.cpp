/*
 * Converts a recorded run to and from JSON text and compares two run outcomes. ToJson writes frame
 * lengths as runs of equal values and inputs as short positional lists. Parse walks the same
 * layout through small checking accessors that throw a Refusal, and turns that into an empty
 * result with a reason in `error`, so a caller gets either a fully checked replay or none. Load
 * and Save wrap these two with file access. A new member or input kind has to be added to both
 * ToJson and Parse, with a version check if older files lack it.
 */
#include "replay/ReplayFile.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/input/Input.h"

namespace sh::replay {
namespace {

using nlohmann::json;

constexpr const char* kFormatName = "stickman-hurtle-replay";
// Bounds each run of equal frames as well as their total, so adding up the counts stays far from
// the limits of int64_t.
constexpr int64_t kMaxFrames = int64_t{1} << 31;
// Longer than any frame the engine counts in full (it caps a frame at a third of a second).
constexpr double kMaxFrameSeconds = 10;

// Reading with a reason: each accessor throws Refusal naming the member that is wrong.
struct Refusal {
  std::string why;
};

// The returned reference points into the parsed document and lives only as long as that does.
const json& Member(const json& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end()) throw Refusal{std::string("\"") + name + "\" is missing"};
  return *it;
}

int64_t Integer(const json& v, const std::string& what, int64_t lo, int64_t hi) {
  if (!v.is_number_integer()) throw Refusal{what + " is not a whole number"};
  // An unsigned value above INT64_MAX would turn negative in the signed read below and could slip
  // past the range test, so it is refused first.
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
    throw Refusal{what + " is out of range"};
  const auto n = v.get<int64_t>();
  if (n < lo || n > hi) throw Refusal{what + " is out of range"};
  return n;
}

double Number(const json& v, const std::string& what) {
  if (!v.is_number()) throw Refusal{what + " is not a number"};
  const double d = v.get<double>();
  if (!std::isfinite(d)) throw Refusal{what + " is not finite"};
  return d;
}

float Float(const json& v, const std::string& what) {
  const double d = Number(v, what);
  // Just below the largest float (about 3.4e38), so the narrowing cast stays within range.
  if (std::abs(d) > 3.0e38) throw Refusal{what + " is out of range"};
  return static_cast<float>(d);
}

bool Flag(const json& v, const std::string& what) {
  if (!v.is_boolean()) throw Refusal{what + " is not true or false"};
  return v.get<bool>();
}

std::string Text(const json& v, const std::string& what) {
  if (!v.is_string()) throw Refusal{what + " is not text"};
  return v.get<std::string>();
}

const json& Array(const json& v, const std::string& what) {
  if (!v.is_array()) throw Refusal{what + " is not a list"};
  return v;
}

// Like Array, returns its own argument, so the check can stand inside the expression that goes on
// to read the value.
const json& Object(const json& v, const std::string& what) {
  if (!v.is_object()) throw Refusal{what + " is not an object"};
  return v;
}

json OutcomeJson(const RunOutcome& o) {
  char hash[17];
  // Sixteen hex digits and the closing zero fill the 17 characters; 255 becomes
  // "00000000000000ff". As text, all 64 bits survive JSON tools that hold numbers as doubles.
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(o.poseHash));
  return {{"frame", o.frame},
          {"finished", o.finished},
          {"airTime", o.airTime},
          {"maxHeight", o.maxHeight},
          {"maxDistance", o.maxDistance},
          {"fracturesCount", o.fracturesCount},
          {"totalMoneyEarned", o.totalMoneyEarned},
          {"bodies", o.bodies},
          {"poseHash", hash},
          {"player", {o.playerX, o.playerY}}};
}

RunOutcome ReadOutcome(const json& v) {
  Object(v, "\"outcome\"");
  RunOutcome o;
  o.frame = Integer(Member(v, "frame"), "the outcome's frame", 0, kMaxFrames);
  o.finished = Flag(Member(v, "finished"), "the outcome's \"finished\"");
  o.airTime = Float(Member(v, "airTime"), "the outcome's air time");
  o.maxHeight = Float(Member(v, "maxHeight"), "the outcome's height");
  o.maxDistance = Float(Member(v, "maxDistance"), "the outcome's distance");
  o.fracturesCount = static_cast<int>(Integer(Member(v, "fracturesCount"), "the outcome's fractures", 0, INT32_MAX));
  o.totalMoneyEarned =
      static_cast<int>(Integer(Member(v, "totalMoneyEarned"), "the outcome's money", INT32_MIN, INT32_MAX));
  o.bodies = static_cast<uint32_t>(Integer(Member(v, "bodies"), "the outcome's body count", 0, UINT32_MAX));
  const std::string hash = Text(Member(v, "poseHash"), "the outcome's pose hash");
  // Checking length and digits first means std::stoull can neither throw nor overflow, nor accept
  // a sign, leading spaces or a "0x" prefix. Capital letters are refused, as OutcomeJson writes
  // small ones.
  if (hash.size() != 16 || hash.find_first_not_of("0123456789abcdef") != std::string::npos)
    throw Refusal{"the outcome's pose hash is not 16 hexadecimal digits"};
  o.poseHash = std::stoull(hash, nullptr, 16);
  const json& player = Array(Member(v, "player"), "the outcome's player position");
  if (player.size() != 2) throw Refusal{"the outcome's player position is not two numbers"};
  o.playerX = Float(player[0], "the player's x");
  o.playerY = Float(player[1], "the player's y");
  return o;
}

const char* TouchPhaseName(InputEvent::TouchPhase phase) {
  switch (phase) {
    case InputEvent::TouchPhase::down: return "down";
    case InputEvent::TouchPhase::move: return "move";
    case InputEvent::TouchPhase::up: return "up";
  }
  // Reached only for a value outside the enum; it keeps the function returning a phase that Parse
  // accepts.
  return "up";
}

std::string Shown(double v) {
  char text[32];
  // Nine significant digits are enough to tell any two different floats apart, so a reported
  // difference does not print as two equal numbers.
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

}  // namespace

// Takes the recorded outcome as `a` and the replayed one as `b`; the messages depend on that
// order. Values are compared exactly, without a tolerance, because a replay is meant to repeat the
// run bit for bit. An empty list means that all compared fields agree.
std::vector<std::string> Differences(const RunOutcome& a, const RunOutcome& b) {
  std::vector<std::string> out;
  auto differ = [&](const char* what, double x, double y) {
    if (x != y) out.push_back(std::string(what) + " " + Shown(x) + " recorded, " + Shown(y) + " replayed");
  };
  differ("frame", static_cast<double>(a.frame), static_cast<double>(b.frame));
  if (a.finished != b.finished)
    out.push_back(std::string("the run ") + (a.finished ? "had ended when recorded but not when replayed"
                                                        : "had not ended when recorded but had when replayed"));
  differ("air time", a.airTime, b.airTime);
  differ("height", a.maxHeight, b.maxHeight);
  differ("distance", a.maxDistance, b.maxDistance);
  differ("fractures", a.fracturesCount, b.fracturesCount);
  differ("money", a.totalMoneyEarned, b.totalMoneyEarned);
  differ("bodies", a.bodies, b.bodies);
  differ("player x", a.playerX, b.playerX);
  differ("player y", a.playerY, b.playerY);
  // The hash tells only that some pose differs, not which, so its value is not shown.
  if (a.poseHash != b.poseHash) out.push_back("the bodies' poses differ");
  return out;
}

int64_t ReplayFile::frameCount() const {
  int64_t n = 0;
  for (const FrameTimes& f : frameTimes) n += f.count;
  return n;
}

// Walks the runs, taking each one's count off the frame number. With runs of 3 frames at 0.02 s
// and 2 at 0.04 s, frame 4 becomes 1 after the first run and falls in the second, giving 0.04. A
// frame past the end gets the last run's length, and a file without frames gives 0.
double ReplayFile::FrameSeconds(int64_t frame) const {
  for (const FrameTimes& f : frameTimes) {
    if (frame < f.count) return f.seconds;
    frame -= f.count;
  }
  return frameTimes.empty() ? 0 : frameTimes.back().seconds;
}

void ReplayFile::AddFrame(double seconds) {
  // Only an exactly equal length extends the run; a rounded match would change the times that are
  // played back.
  if (!frameTimes.empty() && frameTimes.back().seconds == seconds)
    ++frameTimes.back().count;
  else
    frameTimes.push_back({1, seconds});
}

std::string ReplayFile::ToJson() const {
  json doc;
  doc["format"] = kFormatName;
  // Writes the current format version whatever this object's own `version` says, because the
  // layout written below is the current one.
  doc["version"] = kReplayFormatVersion;
  doc["gameVersion"] = gameVersion;
  doc["scene"] = scene;
  doc["level"] = level;
  doc["seed"] = seed;
  doc["vehicle"] = vehicle;
  doc["outfit"] = outfit;
  doc["ramp"] = ramp;
  doc["settings"] = settings;
  doc["clock"] = {{"time", clock.time},           {"unscaledTime", clock.unscaledTime},
                  {"fixedTime", clock.fixedTime}, {"accumulator", clock.accumulator},
                  {"timeScale", clock.timeScale}, {"frameCount", clock.frameCount}};
  doc["screen"] = {screenWidth, screenHeight};
  json frames = json::array();
  for (const FrameTimes& f : frameTimes) frames.push_back({f.count, f.seconds});
  doc["frameTimes"] = std::move(frames);
  // Each input is a list that starts with its frame and kind; the number and order of the rest
  // depend on the kind and must match what Parse expects.
  json events = json::array();
  for (const InputEvent& e : inputs) {
    switch (e.kind) {
      case InputEvent::Kind::key:
        events.push_back({e.frame, "key", e.key, e.down});
        break;
      case InputEvent::Kind::pointer:
        events.push_back({e.frame, "pointer", e.x, e.y, e.down});
        break;
      case InputEvent::Kind::touch:
        events.push_back({e.frame, "touch", e.finger, e.x, e.y, TouchPhaseName(e.touch)});
        break;
    }
  }
  doc["inputs"] = std::move(events);
  // A replay without an outcome still writes the member, as null, because Parse requires it to be
  // there.
  doc["outcome"] = outcome ? OutcomeJson(*outcome) : json(nullptr);
  return doc.dump() + "\n";
}

std::optional<ReplayFile> ReplayFile::Parse(const std::string& text, std::string& error) {
  // The last argument turns off exceptions for bad syntax, so damaged text comes back as a
  // discarded value instead.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "it is not complete JSON (cut short or damaged)";
    return std::nullopt;
  }
  try {
    Object(doc, "the file");
    // The test for presence has to come first: reading a missing key through a const json object
    // is undefined. The format is checked before the version, so that some other JSON file is
    // reported as not being a replay at all.
    if (!doc.contains("format") || !doc["format"].is_string() || doc["format"] != kFormatName)
      throw Refusal{"it is not a replay file"};
    const int64_t version = Integer(Member(doc, "version"), "\"version\"", INT32_MIN, INT32_MAX);
    if (version < kOldestReplayFormatVersion || version > kReplayFormatVersion)
      throw Refusal{"it is a replay of version " + std::to_string(version) + "; this game plays versions " +
                    std::to_string(kOldestReplayFormatVersion) + " to " + std::to_string(kReplayFormatVersion)};
    ReplayFile f;
    f.version = static_cast<int>(version);
    if (doc.contains("gameVersion")) f.gameVersion = Text(doc["gameVersion"], "\"gameVersion\"");
    f.scene = static_cast<int>(Integer(Member(doc, "scene"), "\"scene\"", 0, 1000));
    f.level = Text(Member(doc, "level"), "\"level\"");
    const json& seed = Member(doc, "seed");
    // The seed may use all 64 unsigned bits, which is why it does not go through Integer with its
    // signed limit.
    if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<int64_t>() >= 0))
      throw Refusal{"\"seed\" is not a whole number of 0 or more"};
    f.seed = seed.get<uint64_t>();
    f.vehicle = static_cast<int>(Integer(Member(doc, "vehicle"), "\"vehicle\"", 0, 1000));
    for (const auto& [unit, item] : Object(Member(doc, "outfit"), "\"outfit\"").items())
      f.outfit[unit] = static_cast<int>(Integer(item, "the outfit's " + unit, 0, 1000));
    f.ramp = Float(Member(doc, "ramp"), "\"ramp\"");
    if (f.ramp < 0 || f.ramp > 1) throw Refusal{"\"ramp\" is not within 0..1"};
    for (const auto& [key, value] : Object(Member(doc, "settings"), "\"settings\"").items())
      f.settings[key] = Number(value, "the setting " + key);
    // Files of versions 1 and 2 are read without a clock or screen size, and those fields keep
    // their default values.
    if (version >= 3) {
      const json& clock = Object(Member(doc, "clock"), "\"clock\"");
      auto seconds = [&](const char* name) {
        const double v = Number(Member(clock, name), std::string("the clock's ") + name);
        if (v < 0 || v > 1e9) throw Refusal{std::string("the clock's ") + name + " is out of range"};
        return v;
      };
      f.clock.time = seconds("time");
      f.clock.unscaledTime = seconds("unscaledTime");
      f.clock.fixedTime = seconds("fixedTime");
      f.clock.accumulator = seconds("accumulator");
      // Stricter than the general limit for clock times: the accumulator may hold no more than the
      // longest accepted frame.
      if (f.clock.accumulator > kMaxFrameSeconds) throw Refusal{"the clock's accumulator is out of range"};
      f.clock.timeScale = Float(Member(clock, "timeScale"), "the clock's time scale");
      if (f.clock.timeScale < 0 || f.clock.timeScale > 100) throw Refusal{"the clock's time scale is out of range"};
      f.clock.frameCount = Integer(Member(clock, "frameCount"), "the clock's frame count", 0, INT64_MAX);
      const json& screen = Array(Member(doc, "screen"), "\"screen\"");
      if (screen.size() != 2) throw Refusal{"\"screen\" is not [width, height]"};
      f.screenWidth = static_cast<int>(Integer(screen[0], "the screen's width", 0, 16384));
      f.screenHeight = static_cast<int>(Integer(screen[1], "the screen's height", 0, 16384));
    }
    for (const json& entry : Array(Member(doc, "frameTimes"), "\"frameTimes\"")) {
      if (!entry.is_array() || entry.size() != 2) throw Refusal{"a frame time is not [count, seconds]"};
      // A count of at least 1 keeps empty runs out, so every stored run covers a frame.
      FrameTimes t{Integer(entry[0], "a frame count", 1, kMaxFrames), Number(entry[1], "a frame length")};
      if (t.seconds < 0 || t.seconds > kMaxFrameSeconds) throw Refusal{"a frame length is out of range"};
      f.frameTimes.push_back(t);
    }
    // The inputs and the outcome are checked against this total, so the frame times must be read
    // before them.
    const int64_t frames = f.frameCount();
    if (frames <= 0 || frames > kMaxFrames) throw Refusal{"it holds no frames"};
    int64_t lastFrame = 0;
    for (const json& entry : Array(Member(doc, "inputs"), "\"inputs\"")) {
      if (!entry.is_array() || entry.size() < 4) throw Refusal{"an input is not [frame, kind, ...]"};
      InputEvent e;
      // Using the previous input's frame as the lower limit forces the list into frame order;
      // several inputs in one frame are allowed. After an input at frame 7, one at frame 6 is
      // refused.
      e.frame = Integer(entry[0], "an input's frame", lastFrame, frames - 1);
      lastFrame = e.frame;
      const std::string kind = Text(entry[1], "an input's kind");
      // The kind is matched together with the exact list length, so the indexed reads in each
      // branch stay within the list. A known kind with the wrong length ends in the last branch as
      // not understood.
      if (kind == "key" && entry.size() == 4) {
        e.kind = InputEvent::Kind::key;
        // Key 0 and anything from Count upwards are refused, so the number stays inside the range
        // of the key enum.
        e.key = static_cast<int>(
            Integer(entry[2], "an input's key", 1, static_cast<int64_t>(eng::Input::KeyCode::Count) - 1));
        e.down = Flag(entry[3], "an input's state");
      } else if (kind == "pointer" && entry.size() == 5) {
        e.kind = InputEvent::Kind::pointer;
        e.x = Float(entry[2], "a pointer's x");
        e.y = Float(entry[3], "a pointer's y");
        e.down = Flag(entry[4], "a pointer's state");
      } else if (kind == "touch" && entry.size() == 6 && version >= 2) {
        e.kind = InputEvent::Kind::touch;
        e.finger = static_cast<int>(Integer(entry[2], "a touch's finger", 0, INT32_MAX));
        e.x = Float(entry[3], "a touch's x");
        e.y = Float(entry[4], "a touch's y");
        const std::string phase = Text(entry[5], "a touch's phase");
        if (phase == "down") e.touch = InputEvent::TouchPhase::down;
        else if (phase == "move") e.touch = InputEvent::TouchPhase::move;
        else if (phase == "up") e.touch = InputEvent::TouchPhase::up;
        else throw Refusal{"a touch's phase \"" + phase + "\" is not down, move or up"};
        // A touch has no stored down flag; it counts as down in every phase but up.
        e.down = e.touch != InputEvent::TouchPhase::up;
      } else {
        throw Refusal{"an input of kind \"" + kind + "\" is not understood"};
      }
      f.inputs.push_back(e);
    }
    const json& outcome = Member(doc, "outcome");
    if (!outcome.is_null()) {
      f.outcome = ReadOutcome(outcome);
      // Frames count from 0, so with 100 frames the latest frame an outcome can name is 99.
      if (f.outcome->frame >= frames) throw Refusal{"the outcome comes after the last frame"};
    }
    return f;
  } catch (const Refusal& r) {
    error = r.why;
  } catch (const json::exception& e) {
    error = std::string("it does not read: ") + e.what();
  }
  return std::nullopt;
}

std::optional<ReplayFile> ReplayFile::Load(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  // The error code overload does not throw. If the check itself fails, the path is treated as no
  // folder and the read below decides.
  if (std::filesystem::is_directory(path, ec)) {
    error = "it is a folder";
    return std::nullopt;
  }
  const std::optional<std::string> text = eng::Files::ReadAll(path);
  if (!text) {
    error = "it cannot be read";
    return std::nullopt;
  }
  return Parse(*text, error);
}

// Success and the reason for a failure both come from AtomicWrite; nothing is checked here before
// writing.
bool ReplayFile::Save(const std::filesystem::path& path, std::string& error) const {
  return eng::Files::AtomicWrite(path, ToJson(), &error);
}

}  // namespace sh::replay
