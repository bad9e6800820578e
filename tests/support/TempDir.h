#pragma once
// Temporary folders for tests that clean up after themselves.
//   TempDir dir("prefs");             a fresh empty folder, removed with the object
//   ScratchDir("hud")                  a fresh folder kept until the test program ends
//   FreshDataDirConfig("hud")          an engine configuration whose data folder is a ScratchDir
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"

namespace testsupport {

class TempDir {
 public:
  explicit TempDir(std::string_view tag = "sh-test") {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    path_ = std::filesystem::temp_directory_path() /
            (std::string(tag) + "-" + std::to_string(::getpid()) + "-" + std::to_string(salt) + "-" +
             std::to_string(counter++));
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A fresh folder that lives until the test program exits, for configurations built by value.
inline std::filesystem::path ScratchDir(std::string_view tag) {
  static std::vector<std::unique_ptr<TempDir>> kept;
  kept.push_back(std::make_unique<TempDir>(tag));
  return kept.back()->path();
}

inline eng::EngineConfig FreshDataDirConfig(std::string_view tag) {
  eng::EngineConfig c;
  c.dataDir = ScratchDir(tag).string();
  return c;
}

}  // namespace testsupport
