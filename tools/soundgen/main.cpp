// Writes every generated sound as a 16-bit WAV file into the given folder.
//   soundgen OUTPUT_DIR [NAME...]   (all sounds when no names are given)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/audio/Wav.h"
#include "tools/soundgen/Sounds.h"

namespace {

// Encodes the sound and writes it under a temporary name beside the target; the target itself is
// only ever replaced by the rename.
bool Write(const std::filesystem::path& file, const soundgen::Sound& s) {
  eng::WavData wav;
  wav.sampleRate = soundgen::kRate;
  wav.channels = s.channels;
  wav.samples.reserve(s.samples.size());
  for (double v : s.samples) {
    // Clamping comes before the cast so that the result fits int16_t: 1.0 gives 32767, -1.0 gives
    // -32767, and a peak of 1.3 is cut to 32767.
    double scaled = std::round(std::clamp(v, -1.0, 1.0) * 32767.0);
    wav.samples.push_back(static_cast<int16_t>(scaled));
  }
  std::vector<uint8_t> bytes = eng::EncodeWav(wav);
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_DIR [NAME...]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // With no names given this range is empty, and an empty set means all recipes. A name given
  // twice is one entry, which the count at the end relies on.
  std::set<std::string> only(argv + 2, argv + argc);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int written = 0;
  for (const auto& recipe : soundgen::AllRecipes()) {
    if (!only.empty() && !only.count(recipe.name)) continue;
    soundgen::Sound s = recipe.make();
    if (!Write(dir / (s.name + ".wav"), s)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", (dir / (s.name + ".wav")).string().c_str());
      return 1;
    }
    ++written;
  }
  // Recipe names are distinct, so each match accounts for one requested name: asking for click and
  // foo writes 1 of 2 and returns 2, with click already written.
  if (!only.empty() && written != static_cast<int>(only.size())) {
    std::fprintf(stderr, "soundgen: some names are unknown\n");
    return 2;
  }
  return 0;
}
