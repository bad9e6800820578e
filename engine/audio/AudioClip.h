#pragma once
// A sound in memory: 16-bit PCM, mono or stereo, with its name (the file name without its
// extension) and its length in seconds.
//
// Clips of the resource folder load by path through the resource system:
//   auto click = eng::Resources::Load<eng::AudioClip>("Sounds/click");
// The loader is installed when the program starts; InstallLoader() puts it back if a test replaced it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
 public:
  // Null (with one log line) when the samples do not make a clip (no channels, 3+ channels,
  // a rate outside 1000..192000, a sample count that is not a whole number of frames).
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                std::vector<int16_t> interleaved);
  // A WAV file; null with one log line when it cannot be read or decoded.
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
  // Registers the resource loader for AudioClip (Resources::Load<AudioClip>("Sounds/x")).
  static void InstallLoader();

  const std::string& name() const;
  // Seconds at pitch 1.
  float length() const;
  int frequency() const;
  int channels() const;
  // Sample frames (one sample per channel each).
  int samples() const;
  const std::vector<int16_t>& data() const;
  // Unique in the program run (the audio system caches its sound buffers by it).
  uint64_t id() const;

  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> interleaved);

 private:
  std::string name_;
  int rate_;
  int channels_;
  std::vector<int16_t> data_;
  uint64_t id_;
};

}  // namespace eng
