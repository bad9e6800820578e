/*
 * Turns PCM samples or WAV files into clips with an id of their own. Resources call the installed
 * loader, which finds the file and passes it to LoadFile; that decodes it and ends in FromSamples,
 * where the checks are made. Each failure on this path is logged and comes back as null.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include "engine/audio/Wav.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng {
namespace {
std::atomic<uint64_t> g_nextClipId{1};

// Clips load through the resource system as soon as the program runs.
[[maybe_unused]] const bool g_loaderInstalled = (AudioClip::InstallLoader(), true);
}  // namespace

// Checks nothing: samples() divides by the channel count and length() by the rate, so build clips
// through FromSamples.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> interleaved)
    : name_(std::move(name)), rate_(sampleRate), channels_(channels), data_(std::move(interleaved)),
      id_(g_nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<int16_t> interleaved) {
  // The channel range is tested first, so the remainder never divides by zero. Stereo with 5
  // samples is refused; an empty list passes and gives a clip of length 0.
  if (channels < 1 || channels > 2 || sampleRate < 1000 || sampleRate > 192000 ||
      interleaved.size() % static_cast<size_t>(channels) != 0) {
    LogError("Audio clip '", name, "': ", channels, " channels at ", sampleRate, " Hz with ", interleaved.size(),
             " samples is not a clip");
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(interleaved));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    LogError("Audio clip '", file.string(), "' cannot be opened");
    return nullptr;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  auto wav = DecodeWav(bytes, &why);
  if (!wav) {
    LogError("Audio clip '", file.string(), "' is not a usable WAV file: ", why);
    return nullptr;
  }
  // The stem is the name: "Sounds/click.wav" becomes "click".
  return FromSamples(file.stem().string(), wav->sampleRate, wav->channels, std::move(wav->samples));
}

void AudioClip::InstallLoader() {
  Resources::SetLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<AudioClip> {
    auto file = Resources::FindFile(path);
    if (!file) {
      LogWarning("Audio clip '", path, "' is not in the resource folder");
      return nullptr;
    }
    return LoadFile(*file);
  });
}

const std::string& AudioClip::name() const { return name_; }
float AudioClip::length() const { return static_cast<float>(samples()) / static_cast<float>(rate_); }
int AudioClip::frequency() const { return rate_; }
int AudioClip::channels() const { return channels_; }
// 88200 stereo samples are 44100 frames, which length() reads as one second at 44100 Hz.
int AudioClip::samples() const { return static_cast<int>(data_.size() / static_cast<size_t>(channels_)); }
const std::vector<int16_t>& AudioClip::data() const { return data_; }
uint64_t AudioClip::id() const { return id_; }

}  // namespace eng
