/*
 * Runs the preferences store against real files in throwaway folders: values survive a restart,
 * damaged content is kept aside, and only a store that holds the folder may save. Tests point an
 * Engine at a temporary folder, write or damage the file by hand, then call Detach so that the
 * next access loads it afresh. A LogCapture opened before that access collects what the load
 * reports. The last test leaves the store out and has several threads write one file directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <cmath>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// A folder of its own for one test. Declare it before the Engine: locals are destroyed in reverse
// order, so the engine's save at shutdown still finds the folder, which is removed afterwards.
struct TempDir {
  fs::path path;
  TempDir() {
    // The process id keeps parallel test runs apart, the object's address keeps apart two that
    // live in one process.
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
    // Text outside ASCII has to come back from the file unchanged too.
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
  // Without this the read below could be answered from memory and would prove nothing about the
  // file.
  Preferences::Detach();
  EXPECT_EQ(Preferences::GetInt("a", 0), 1);
  Preferences::SetInt("a", 2);
  ASSERT_TRUE(Preferences::Save());
  // The stale temporary is gone as well once a save has succeeded.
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
  // Loading waits for the first read, so the capture has to exist before it to see the message.
  LogCapture log;
  // The text breaks off before its closing braces, so nothing is salvaged from it, not even the 5
  // that can be made out.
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

namespace {
// Binary mode avoids newline translation, so the result can be compared byte for byte with what
// was written.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Matches only the fixed part of the name, so callers need not know what follows it.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
  return out;
}
}  // namespace

TEST(Preferences, ValuesThatWouldNotReadBackAreRefusedWhenSet) {
  TempDir dir;
  {
    Engine engine(In(dir));
    Preferences::SetInt("money", 123456);
    Preferences::SetFloat("camera-size", 12.f);
    LogCapture log;
    // JSON has no form for NaN or infinity. Written out, such a value could spoil the file for the
    // next start, so it is refused here and not at saving.
    Preferences::SetFloat("camera-size", NAN);
    Preferences::SetFloat("ramp-height", INFINITY);
    Preferences::SetFloat("ramp-height", -INFINITY);
    // C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte.
    Preferences::SetString("name", std::string("\xC3\x28", 2));  // not UTF-8
    Preferences::SetInt(std::string("\xFF", 1), 3);
    // One line for each refusal: NaN, both infinities, the bad text and the bad key.
    EXPECT_EQ(log.Count("not set"), 5);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("camera-size", 10), 12.f);  // the old value stays
    EXPECT_FALSE(Preferences::HasKey("ramp-height"));
    EXPECT_TRUE(Preferences::Save());
  }
  Engine engine(In(dir));
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("money", 0), 123456);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("camera-size", 10), 12.f);
  // A silent load with nothing set aside shows that the refused values never reached the file.
  EXPECT_EQ(log.Count("Preferences"), 0);
  EXPECT_TRUE(AsideFiles(dir.path).empty());
}

TEST(Preferences, BadEntriesAreLeftOutAndEveryGoodOneKept) {
  TempDir dir;
  Engine engine(In(dir));
  const std::string path = Preferences::FilePath();
  // Valid JSON throughout, so each entry is judged alone. 4294967396 is 2^32 + 100 and would turn
  // into 100 if cut to 32 bits; 1e39 is above the largest float, about 3.4e38; -2147483649 is one
  // below the smallest int. The largest and smallest ints themselves must pass.
  const std::string original = R"({
    "money": {"type": "int", "value": 180},
    "camera-size": {"type": "float", "value": null},
    "level_progress3": {"type": "int", "value": 1},
    "wrapped": {"type": "int", "value": 4294967396},
    "huge": {"type": "int", "value": 1e20},
    "fraction": {"type": "int", "value": 12.9},
    "too-far": {"type": "float", "value": 1e39},
    "below": {"type": "int", "value": -2147483649},
    "typeless": {"value": 3},
    "odd-type": {"type": "double", "value": 3},
    "plain": 5,
    "text-as-int": {"type": "int", "value": "7"},
    "largest": {"type": "int", "value": 2147483647},
    "smallest": {"type": "int", "value": -2147483648},
    "ramp-height": {"type": "float", "value": 1},
    "name": {"type": "string", "value": "Иван"}
  })";
  { std::ofstream(path) << original; }
  Preferences::Detach();
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("money", 0), 180);
  EXPECT_EQ(Preferences::GetInt("level_progress3", 0), 1);
  EXPECT_EQ(Preferences::GetInt("largest", 0), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
  EXPECT_EQ(Preferences::GetInt("smallest", 0), -2147483647 - 1);
  // The file holds a bare 1 without a fraction, which still counts as a float.
  EXPECT_FLOAT_EQ(Preferences::GetFloat("ramp-height", 0), 1.f);
  EXPECT_EQ(Preferences::GetString("name"), "Иван");
  for (const char* gone : {"camera-size", "wrapped", "huge", "fraction", "too-far", "below", "typeless", "odd-type",
                           "plain", "text-as-int"}) {
    EXPECT_FALSE(Preferences::HasKey(gone)) << gone;
    EXPECT_TRUE(log.Contains(std::string("entry left out: ") + gone)) << gone;
  }
  // The whole original stays beside the file, which is rewritten with the readable entries only.
  const auto aside = AsideFiles(dir.path);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), original);
  // 16 entries less the 10 listed above leave 6.
  EXPECT_TRUE(log.Contains("kept 6"));
  ASSERT_TRUE(Preferences::Save());
  Preferences::Detach();
  LogCapture quiet;
  EXPECT_EQ(Preferences::GetInt("money", 0), 180);
  EXPECT_EQ(quiet.Count("left out"), 0);
  // Still the one from the first load: the rewritten file gives no reason to set another aside.
  EXPECT_EQ(AsideFiles(dir.path).size(), 1u);
}

TEST(Preferences, ReadsWithinARangeAreClampedWithALogLine) {
  TempDir dir;
  Engine engine(In(dir));
  Preferences::SetFloat("camera-size", -4.f);
  Preferences::SetFloat("far", 1e30f);
  Preferences::SetInt("money", -50);
  LogCapture log;
  EXPECT_FLOAT_EQ(Preferences::GetFloatWithin("camera-size", 10, 2, 40), 2.f);
  EXPECT_FLOAT_EQ(Preferences::GetFloatWithin("far", 10, 2, 40), 40.f);
  // The default applies to a missing key and logs nothing, so the three lines counted below come
  // from the other reads.
  EXPECT_FLOAT_EQ(Preferences::GetFloatWithin("missing", 10, 2, 40), 10.f);
  // Default and lower bound are both 0 here, so only the log line shows that -50 was clamped.
  EXPECT_EQ(Preferences::GetIntWithin("money", 0, 0, 1000), 0);
  EXPECT_EQ(log.Count("is outside"), 3);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("camera-size", 10), -4.f);  // stored as it was
}

TEST(Preferences, AFileThatCannotBeSetAsideIsNeverOverwritten) {
  // A folder path so long that the set-aside name no longer fits in a path.
  TempDir dir;
  fs::path deep = dir.path;
  // Linux allows 4096 bytes for a path with its closing zero. With the 17 of "/preferences.json"
  // taken off, the folder gets 4068, which leaves the file's own path 10 short of the limit.
  // ".corrupt-" alone uses 9 of those.
  const size_t target = 4096 - 1 - std::string("/preferences.json").size() - 10;
  while (deep.string().size() + 201 < target) deep /= std::string(200, 'd');
  // The loop stops with at most 201 characters to go. One is the separator, so this last name has
  // at most 200, below the usual limit of 255 for a single name, and the path ends at exactly
  // 4068.
  deep /= std::string(target - deep.string().size() - 1, 'e');
  ASSERT_TRUE(fs::create_directories(deep));
  EngineConfig config;
  config.dataDir = deep.string();
  Engine engine(config);
  const std::string path = Preferences::FilePath();
  const std::string broken = "{\"money\": {\"type\": \"int\", \"value\": 900";
  { std::ofstream(path) << broken; }
  Preferences::Detach();
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("money", 0), 0);
  EXPECT_TRUE(log.Contains("could not be set aside"));
  EXPECT_FALSE(log.Contains("kept as"));
  // Settled by the read above, which loaded the file and could not move it. Saving now would
  // destroy the only copy of the player's data.
  EXPECT_FALSE(Preferences::CanSave());
  Preferences::SetInt("money", 5);
  EXPECT_FALSE(Preferences::Save());
  EXPECT_EQ(ReadText(path), broken);
}

TEST(Preferences, TheStoreHoldsTheFolderSoASecondGameWaitsOrDoesNotSave) {
  TempDir dir;
  Engine engine(In(dir));
  Preferences::SetInt("money", 10);
  ASSERT_TRUE(Preferences::Save());
  // Lets go of the folder; otherwise the lock below would come back busy.
  Preferences::Detach();

  // Another game holds the folder: this store reads, says so and never writes.
  Files::FolderLock other;
  ASSERT_EQ(Files::FolderLock::Acquire(dir.path, 0, other), Files::FolderLock::Outcome::acquired);
  {
    LogCapture log;
    // With no time to wait, a held folder gives read-only access at once, and the saved 10 can
    // still be read.
    EXPECT_EQ(Preferences::Open(0), Preferences::Access::readOnly);
    EXPECT_TRUE(log.Contains("will not save"));
    EXPECT_EQ(Preferences::GetInt("money", 0), 10);
    Preferences::SetInt("money", 99);
    EXPECT_FALSE(Preferences::Save());
    Preferences::Detach();
  }
  // Waiting: the other game lets go after a moment.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.Release();
  });
  {
    LogCapture log;
    // The wait allowed here has to outlast the 300 ms before the other holder lets go.
    EXPECT_EQ(Preferences::Open(10), Preferences::Access::saving);
    EXPECT_TRUE(log.Contains("waiting up to"));
  }
  // The thread uses the lock object by reference, and destroying a thread that was not joined ends
  // the program.
  release.join();
  // Not 99: the value set while read-only did not reach the file.
  EXPECT_EQ(Preferences::GetInt("money", 0), 10);
  // While this store is open, nobody else gets the folder.
  Files::FolderLock third;
  // The lock also keeps out a second holder within the same process, which is what lets one test
  // play both games.
  EXPECT_EQ(Files::FolderLock::Acquire(dir.path, 0, third), Files::FolderLock::Outcome::busy);
  Preferences::Detach();
  EXPECT_EQ(Files::FolderLock::Acquire(dir.path, 0, third), Files::FolderLock::Outcome::acquired);
}

TEST(Preferences, AnUnusableFolderIsReported) {
  TempDir dir;
  { std::ofstream(dir.path / "file") << "x"; }
  EngineConfig config;
  config.dataDir = (dir.path / "file" / "sub").string();  // below a plain file
  Engine engine(config);
  LogCapture log;
  // Unlike a folder held by another game, this one cannot even be created, because a plain file
  // stands where a parent folder is needed.
  EXPECT_EQ(Preferences::Open(0), Preferences::Access::unusable);
  EXPECT_TRUE(log.Contains("not usable"));
  Preferences::SetInt("money", 1);
  EXPECT_FALSE(Preferences::Save());
}

TEST(Files, ConcurrentWritersOfOneFileNeverShareATemporary) {
  TempDir dir;
  const fs::path file = dir.path / "shared.json";
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    // w is copied because the loop changes it while the thread may still be starting; the other
    // captures outlive the threads, which are joined below.
    writers.emplace_back([&, w] {
      // Each writer fills the file with its own letter, so a mixture of two writes would show.
      const std::string body(4096, static_cast<char>('a' + w));
      for (int i = 0; i < 100; ++i)
        if (!Files::AtomicWrite(file, body)) ++failures;
    });
  }
  for (auto& t : writers) t.join();
  EXPECT_EQ(failures.load(), 0);
  const std::string last = ReadText(file);
  ASSERT_EQ(last.size(), 4096u);
  // Which writer comes last is open, so the text is only compared with its own first letter.
  EXPECT_EQ(last.find_first_not_of(last[0]), std::string::npos) << "one writer's text, whole";
  // No temporary may be left behind after 400 writes.
  for (auto& e : fs::directory_iterator(dir.path)) EXPECT_EQ(e.path().filename(), "shared.json");
}
