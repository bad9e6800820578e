// The command line: any words (split at line breaks) are taken or refused with a reason, and
// whatever is taken is within the ranges the game relies on.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  const app::ParseResult r = app::ParseCommandLine(args);
  if (!r.ok()) return 0;
  const app::Options& o = r.options;
  fuzz::Check(o.scene >= -1 && o.frames >= -1, "scene and frame counts in range");
  fuzz::Check(std::isfinite(o.maxSeconds) && (o.maxSeconds >= 0 || o.maxSeconds == -1), "a usable time limit");
  if (o.autoplay) {
    fuzz::Check(o.autoplay->ramp >= 0 && o.autoplay->ramp <= 1, "the ramp within 0..1");
    fuzz::Check(o.autoplay->release < 0 || o.autoplay->press < 0 || o.autoplay->release >= o.autoplay->press,
                "release after press");
  }
  for (const app::Screenshot& s : o.screenshots)
    fuzz::Check(!s.file.empty() && std::isfinite(s.atSeconds), "a screenshot has a file and a time");
  return 0;
}
