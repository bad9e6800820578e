#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("sh-prefs-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};
EngineConfig In(const TempDir& d) {
  EngineConfig c;
  c.dataDir = d.path.string();
  return c;
}
}  // namespace

TEST(Preferences, RoundTripAcrossRestart) {
  TempDir dir;
  {
    Engine engine(In(dir));
    Preferences::SetInt("money", 1250);
    Preferences::SetFloat("camera-size", 12.5f);
    Preferences::SetString("name", "Заезд");
  }  // shutting down saves
  Engine engine(In(dir));
  EXPECT_EQ(Preferences::GetInt("money", 0), 1250);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("camera-size", 10), 12.5f);
  EXPECT_EQ(Preferences::GetString("name"), "Заезд");
  EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
  // Another type than stored reads the default.
  EXPECT_EQ(Preferences::GetInt("camera-size", 3), 3);
  EXPECT_EQ(Preferences::GetString("money", "x"), "x");
}

TEST(Preferences, SaveReplacesTheFileAtomically) {
  TempDir dir;
  Engine engine(In(dir));
  Preferences::SetInt("a", 1);
  ASSERT_TRUE(Preferences::Save());
  std::string path = Preferences::FilePath();
  // A leftover temporary from a crashed save never replaces the real file.
  { std::ofstream(path + ".tmp") << "{broken"; }
  Preferences::Detach();
  EXPECT_EQ(Preferences::GetInt("a", 0), 1);
  Preferences::SetInt("a", 2);
  ASSERT_TRUE(Preferences::Save());
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  Preferences::Detach();
  EXPECT_EQ(Preferences::GetInt("a", 0), 2);
}

TEST(Preferences, CorruptFileIsKeptAsideAndDefaultsUsed) {
  TempDir dir;
  Engine engine(In(dir));
  std::string path = Preferences::FilePath();
  { std::ofstream(path) << "{\"money\": {\"type\": \"int\", \"value\": 5"; }
  Preferences::Detach();
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("money", 0), 0);
  EXPECT_EQ(log.Count("Preferences file"), 1);
  bool aside = false;
  for (auto& e : fs::directory_iterator(dir.path))
    aside |= e.path().filename().string().find("corrupt") != std::string::npos;
  EXPECT_TRUE(aside);
  // The game goes on and saves a fresh file.
  Preferences::SetInt("money", 3);
  EXPECT_TRUE(Preferences::Save());
}
