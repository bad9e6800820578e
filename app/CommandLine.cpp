/*
 * Turns the argument list into Options in one left-to-right pass, refusing an unknown option or
 * bad value with a message in ParseResult::error. Small strict parsers check numbers and the
 * autoplay parts before a value counts as accepted. Rules between options, such as a replay
 * excluding a scene or seed, are checked after the pass, so the order on the command line does not
 * matter. No path is opened here: RunGame later checks folders, scenes and languages against the
 * running system. The help table and usage line hold the text that HelpText joins.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <cmath>
#include <cstdlib>

#include "engine/core/FloatText.h"

namespace app {
namespace {

// The whole string must be consumed, so "12x" fails although from_chars has already stored 12 in
// out: callers must go by the result. A leading blank or plus sign is refused, and a number beyond
// 64 bits comes back as an error in ec.
bool ParseInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Covers the full unsigned range a seed may have: 18446744073709551615 is accepted and one more is
// refused as out of range.
bool ParseUnsigned(const std::string& s, uint64_t& out) {
  if (s.empty() || s[0] == '-') return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// A plain decimal number ("12", "-0.5", "1.5e3"): no blanks, no hexadecimal, no "inf" or "nan",
// the same strictness as the integer options.
bool ParseDouble(const std::string& s, double& out) { return eng::ParseDecimal(s, out); }

// "ramp=R,press=T1,release=T2", every part optional.
bool ParseAutoplay(const std::string& s, Autoplay& a, std::string& error) {
  size_t start = 0;
  // The bound includes s.size() so that a trailing comma ends cleanly: for "ramp=1," start becomes
  // 7, the part is empty and is skipped. An empty string likewise passes and leaves the defaults.
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) {
      size_t eq = part.find('=');
      double v = 0;
      // The number is read before the key is looked at, so "foo=x" is reported as a bad part and
      // "foo=1" as an unknown key. A key given twice keeps its last value.
      if (eq == std::string::npos || !ParseDouble(part.substr(eq + 1), v)) {
        error = "bad --autoplay part '" + part + "'";
        return false;
      }
      std::string key = part.substr(0, eq);
      if (key == "ramp") {
        if (v < 0 || v > 1) { error = "--autoplay ramp must be within 0..1"; return false; }
        a.ramp = static_cast<float>(v);
      } else if (key == "press") {
        if (v < 0) { error = "--autoplay press must not be negative"; return false; }
        a.press = static_cast<float>(v);
      } else if (key == "release") {
        if (v < 0) { error = "--autoplay release must not be negative"; return false; }
        a.release = static_cast<float>(v);
      } else {
        error = "unknown --autoplay key '" + key + "'";
        return false;
      }
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Checked after the loop because the parts may come in either order. A negative time means the
  // part was left out, so "release=2" alone passes, while "press=5,release=3" is refused and equal
  // times are allowed.
  if (a.release >= 0 && a.press >= 0 && a.release < a.press) {
    error = "--autoplay release comes before press";
    return false;
  }
  return true;
}

struct OptionHelp {
  const char* option;
  const char* what;
};

// Printed in this order. The table does not drive the parsing: a new option also needs a branch in
// ParseCommandLine and a place in UsageLine.
const OptionHelp kOptionHelp[] = {
    {"--headless", "run without a window (also chosen when there is no display); frames are 1/60 s"},
    {"--scene N", "start in scene N: 0 is the menu, level i is scene i + 1"},
    {"--data-dir DIR", "keep preferences and downloads in DIR (default ~/.local/share/stickman-hurtle)"},
    {"--lang CODE", "play in this language (en, ru, zh, ...) instead of the system's"},
    {"--seed N", "seed of the random numbers, so that a headless run repeats exactly"},
    {"--frames N", "stop after N frames"},
    {"--max-seconds S", "stop after S seconds of real (frame) time"},
    {"--autoplay ramp=R,press=T1,release=T2",
     "hold the gas from the start, set the ramp height to R (0..1), press the jump button at game time T1 and "
     "release it at T2"},
    {"--screenshot FILE[@S]", "save the frame at S seconds of real time as PNG (the last frame without @S); "
                              "may be repeated"},
    {"--stats-json FILE", "write each finished run's statistics and the balance to FILE"},
    {"--settings-url URL", "read the remote settings document from the host URL (default: the build's, none)"},
    {"--save-replay FILE", "write the run's replay file to FILE (with --scene: the replay starts in that scene)"},
    {"--replay FILE", "play the replay file FILE by simulating it again, in a scratch data folder, and check that "
                      "it ends as recorded (a mismatch exits 1)"},
    {"--export-video FILE", "with --replay: draw the replayed run at 1280 x 720 and write it to FILE as a video "
                            "(MP4)"},
    {"--video-fps 30|60", "frames per second of --export-video (default 60)"},
    {"--host desktop|none", "the host activity: the desktop stand-in (default) or none"},
    {"--list-scenes", "print the scenes of this build, one \"index name\" a line, and exit"},
    {"--help, -h", "print this help and exit"},
    {"--version", "print the game's version and exit"},
};

}  // namespace

std::string VersionLine() { return std::string("stickman-hurtle ") + SH_VERSION; }

std::string HelpText() {
  size_t width = 0;
  for (const OptionHelp& o : kOptionHelp) width = std::max(width, std::string_view(o.option).size());
  std::string text = UsageLine();
  text += "\n\noptions:\n";
  for (const OptionHelp& o : kOptionHelp) {
    std::string option = o.option;
    // Pads to the longest option plus two blanks so that the descriptions line up. The autoplay
    // entry is the longest at 37 characters, so "--headless" is filled from 10 to 39.
    option.resize(std::max(width, option.size()) + 2, ' ');
    text += "  " + option + o.what + "\n";
  }
  return text;
}

// Stands at the top of the help and is also printed to stderr by RunGame after a refusal.
const char* UsageLine() {
  return "usage: stickman-hurtle [--headless] [--scene N] [--data-dir DIR] [--lang en|ru|zh|...] [--seed N] "
         "[--frames N] [--max-seconds S] [--autoplay ramp=R,press=T1,release=T2] [--screenshot FILE[@S]] "
         "[--stats-json FILE] [--settings-url URL] [--save-replay FILE] [--replay FILE] [--export-video FILE] "
         "[--video-fps 30|60] [--host desktop|none] [--list-scenes]";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  bool fpsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value, whatever it looks like, so "--data-dir --headless"
    // names a folder "--headless". Advancing i here keeps the loop from reading the value as an
    // option; the reference a still names the option for later messages.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--scene") {
      int64_t n = 0;
      if (!value(v)) return r;
      // The range is checked on the 64-bit number, before the cast to int could cut it. Whether
      // the build has that scene is decided in RunGame.
      if (!ParseInt(v, n) || n < 0 || n > 1000) { r.error = "bad --scene '" + v + "'"; return r; }
      o.scene = static_cast<int>(n);
    } else if (a == "--data-dir") {
      if (!value(v)) return r;
      if (v.empty()) { r.error = "--data-dir is empty"; return r; }
      o.dataDir = v;
    } else if (a == "--lang") {
      if (!value(v)) return r;
      // Checks only the form, so "zh" and "pt_BR" pass and anything with a digit does not. RunGame
      // refuses a well-formed code the system layer does not know.
      bool okLang = !v.empty() && v.size() <= 16;
      for (char c : v) okLang &= (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
      if (!okLang) { r.error = "bad --lang '" + v + "'"; return r; }
      o.lang = v;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      if (!ParseUnsigned(v, o.seed)) { r.error = "bad --seed '" + v + "'"; return r; }
      // The default seed 1 is also a valid choice, so the value alone cannot tell whether the
      // option was given.
      o.seedGiven = true;
    } else if (a == "--frames") {
      if (!value(v)) return r;
      // A negative count is refused because it stands for "no limit" in Options.
      if (!ParseInt(v, o.frames) || o.frames < 0) { r.error = "bad --frames '" + v + "'"; return r; }
    } else if (a == "--max-seconds") {
      if (!value(v)) return r;
      if (!ParseDouble(v, o.maxSeconds) || o.maxSeconds < 0) { r.error = "bad --max-seconds '" + v + "'"; return r; }
    } else if (a == "--autoplay") {
      if (!value(v)) return r;
      // Parsed into a fresh object, so a repeated option replaces the earlier one whole instead of
      // merging with it.
      Autoplay ap;
      if (!ParseAutoplay(v, ap, r.error)) return r;
      o.autoplay = ap;
    } else if (a == "--screenshot") {
      if (!value(v)) return r;
      Screenshot s;
      size_t at = v.rfind('@');
      if (at != std::string::npos) {
        if (!ParseDouble(v.substr(at + 1), s.atSeconds) || s.atSeconds < 0) {
          r.error = "bad --screenshot time in '" + v + "'";
          return r;
        }
        s.file = v.substr(0, at);
      } else {
        s.file = v;
      }
      if (s.file.empty()) { r.error = "--screenshot needs a file"; return r; }
      o.screenshots.push_back(s);
    } else if (a == "--stats-json") {
      if (!value(v)) return r;
      if (v.empty()) { r.error = "--stats-json needs a file"; return r; }
      o.statsJson = v;
    } else if (a == "--settings-url") {
      if (!value(v)) return r;
      // rfind from position 0 tests for a prefix. hostAt is the prefix's length, 7 or 8, and 0
      // when neither fits; an address that ends right there has no host and is refused.
      const size_t hostAt = v.rfind("http://", 0) == 0 ? 7 : v.rfind("https://", 0) == 0 ? 8 : 0;
      if (hostAt == 0 || v.size() == hostAt) { r.error = "bad --settings-url '" + v + "' (an http or https address)"; return r; }
      o.settingsUrl = v;
    } else if (a == "--save-replay") {
      if (!value(v)) return r;
      if (v.empty()) { r.error = "--save-replay needs a file"; return r; }
      o.saveReplay = v;
    } else if (a == "--replay") {
      if (!value(v)) return r;
      if (v.empty()) { r.error = "--replay needs a file"; return r; }
      o.replay = v;
    } else if (a == "--export-video") {
      if (!value(v)) return r;
      if (v.empty()) { r.error = "--export-video needs a file"; return r; }
      o.exportVideo = v;
    } else if (a == "--video-fps") {
      if (!value(v)) return r;
      if (v != "30" && v != "60") { r.error = "bad --video-fps '" + v + "' (30 or 60)"; return r; }
      o.videoFps = v == "30" ? 30 : 60;
      fpsGiven = true;
    } else if (a == "--host") {
      if (!value(v)) return r;
      if (v != "desktop" && v != "none") { r.error = "bad --host '" + v + "' (desktop or none)"; return r; }
      o.host = v;
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  // A replay brings its own scene, seed and input.
  if (!o.replay.empty()) {
    // Scene -1 can only be the default, since negative values were refused above, so 0 or more
    // means the option was given. Only the first conflict is reported.
    if (o.scene >= 0) r.error = "--replay takes its scene from the file; leave out --scene";
    else if (o.seedGiven) r.error = "--replay takes its seed from the file; leave out --seed";
    else if (o.autoplay) r.error = "--replay plays the recorded input; leave out --autoplay";
    else if (!o.saveReplay.empty()) r.error = "--replay and --save-replay cannot be used together";
  } else if (!o.saveReplay.empty() && o.scene < 0) {
    r.error = "--save-replay needs --scene N: a replay starts in its scene";
  }
  // The empty-error test keeps an earlier, more basic message from being overwritten by this one.
  if (r.error.empty() && !o.exportVideo.empty() && o.replay.empty())
    r.error = "--export-video needs --replay FILE: the video is drawn from a replay";
  // Uses the flag because 60 is also the default: "--video-fps 60" without a video is refused too.
  if (r.error.empty() && fpsGiven && o.exportVideo.empty()) r.error = "--video-fps goes with --export-video";
  return r;
}

}  // namespace app
