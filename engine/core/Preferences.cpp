/*
 * Serves typed preferences from one in-memory store that is filled from disk on first use and
 * written back by Save. S and Open both go through Load, which tries for the folder lock before it
 * reads the file. The lock's outcome and the fate of a damaged file decide the access mode.
 * Setters touch only memory and raise the dirty flag; Save writes only when that flag is set and
 * the mode is saving.
 */
#include "engine/core/Preferences.h"

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/PreferencesFile.h"

namespace eng::Preferences {
namespace {
namespace fs = std::filesystem;

// The lock lives inside the store, so resetting the slot ends both together.
struct Store {
  ValueMap values;
  bool dirty = false;
  Access access = Access::saving;
  Files::FolderLock lock;
};
std::optional<Store>& Slot() {
  static std::optional<Store> s;
  return s;
}
const char* kFileName = "preferences.json";

// The clock's tick count goes into the name to keep copies from different moments apart.
fs::path AsidePath(const fs::path& path) {
  auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  fs::path aside = path;
  aside += ".corrupt-" + std::to_string(stamp);
  return aside;
}

// Moves the unreadable file out of the way; false (logged) when it stays where it is.
bool MoveAside(const fs::path& path, const std::string& why) {
  const fs::path aside = AsidePath(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    LogError("Preferences file ", path.string(), " is unreadable (", why, ") and could not be set aside (",
             ec.message(), "); running from defaults without saving, the file is left as it is");
    return false;
  }
  LogError("Preferences file ", path.string(), " is unreadable (", why, "); kept as ", aside.string(),
           ", starting from defaults");
  return true;
}

// Keeps a copy of the whole original beside it; false (logged) when no copy could be made.
bool CopyAside(const fs::path& path, size_t rejected, size_t kept) {
  const fs::path aside = AsidePath(path);
  std::error_code ec;
  // Without copy options this fails if the destination exists, so an earlier copy is not
  // overwritten.
  fs::copy_file(path, aside, ec);
  if (ec) {
    LogError("Preferences file ", path.string(), ": ", rejected, " entries are unreadable and the file could not be ",
             "copied aside (", ec.message(), "); using the ", kept, " readable entries without saving");
    return false;
  }
  LogError("Preferences file ", path.string(), ": left out ", rejected, " unreadable entries, kept ", kept,
           "; the original is kept as ", aside.string());
  return true;
}

void ReadFile(Store& s) {
  const fs::path path = Files::DataPath(kFileName);
  // Only the run that holds the lock cleans up, since temporaries could belong to another game's
  // save in progress.
  if (s.access == Access::saving) Files::RemoveStaleTemporaries(path);
  // A missing file is normal on a first run and leaves an empty store.
  if (!Files::Exists(path)) return;
  std::optional<std::string> text = Files::ReadAll(path);
  if (!text) {
    // If the file could not be moved, saving is turned off so that a later Save cannot replace the
    // original.
    if (!MoveAside(path, "cannot read")) s.access = Access::readOnly;
    return;
  }
  ParsedFile parsed = ParseFile(*text);
  if (!parsed.ok()) {
    if (!MoveAside(path, parsed.error)) s.access = Access::readOnly;
    return;
  }
  s.values = std::move(parsed.values);
  if (parsed.rejected.empty()) return;
  for (const std::string& r : parsed.rejected) LogWarning("Preferences entry left out: ", r);
  if (CopyAside(path, parsed.rejected.size(), s.values.size())) s.dirty = true;  // rewritten without them
  else s.access = Access::readOnly;
}

Store& Load(double waitSeconds) {
  // The store must exist first because the lock is acquired directly into it.
  Slot().emplace();
  Store& s = *Slot();
  const fs::path folder = Files::DataDir();
  std::string error;
  // The first try does not wait, so the log can announce the wait before it begins.
  switch (Files::FolderLock::Acquire(folder, 0, s.lock, &error)) {
    case Files::FolderLock::Outcome::acquired:
      break;
    case Files::FolderLock::Outcome::busy:
      if (waitSeconds > 0) {
        LogWarning("Another game is using the data folder ", folder.string(), "; waiting up to ", waitSeconds,
                   " s for it to finish");
        if (Files::FolderLock::Acquire(folder, waitSeconds, s.lock, &error) == Files::FolderLock::Outcome::acquired)
          break;
      }
      LogWarning("Another game is using the data folder ", folder.string(), "; this run will not save its progress");
      s.access = Access::readOnly;
      break;
    case Files::FolderLock::Outcome::unusable:
      LogError("The data folder ", folder.string(), " is not usable (", error, "); nothing will be saved");
      s.access = Access::unusable;
      break;
  }
  // Reached after every outcome: a run that cannot save still tries to read the stored values.
  ReadFile(s);
  return s;
}

Store& S() {
  if (!Slot()) Load(0);
  return *Slot();
}

// No conversion between types: GetFloat on a key stored as int returns the default.
template <class T>
T Get(const std::string& key, T def) {
  auto& v = S().values;
  auto it = v.find(key);
  if (it == v.end()) return def;
  if (auto* p = std::get_if<T>(&it->second)) return *p;
  return def;  // another type than asked
}

// The default is clamped as well: a missing key with default 0 and range 1..5 gives 1.
template <class T>
T GetWithin(const std::string& key, T def, T lo, T hi) {
  const T v = Get<T>(key, def);
  if (v >= lo && v <= hi) return v;
  const T clamped = v < lo ? lo : hi;
  LogWarning("Preference ", key, " = ", v, " is outside ", lo, "..", hi, "; using ", clamped);
  return clamped;
}

template <class T>
void Set(const std::string& key, T value) {
  if (std::string why = Unstorable(key, Value(value)); !why.empty()) {
    LogError("Preference ", key, " not set: ", why);
    return;
  }
  auto& s = S();
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    // Storing the same value with the same type leaves the store clean, so Save has nothing to
    // write.
    if (auto* p = std::get_if<T>(&it->second); p && *p == value) return;
  }
  s.values[key] = std::move(value);
  s.dirty = true;
}
}  // namespace

int GetInt(const std::string& key, int d) { return Get<int>(key, d); }
float GetFloat(const std::string& key, float d) { return Get<float>(key, d); }
std::string GetString(const std::string& key, const std::string& d) { return Get<std::string>(key, d); }
int GetIntWithin(const std::string& key, int d, int lo, int hi) { return GetWithin<int>(key, d, lo, hi); }
float GetFloatWithin(const std::string& key, float d, float lo, float hi) { return GetWithin<float>(key, d, lo, hi); }
void SetInt(const std::string& key, int v) { Set<int>(key, v); }
void SetFloat(const std::string& key, float v) { Set<float>(key, v); }
void SetString(const std::string& key, const std::string& v) { Set<std::string>(key, v); }
bool HasKey(const std::string& key) { return S().values.count(key) > 0; }
void DeleteKey(const std::string& key) {
  // Deleting a missing key does not mark the store dirty.
  if (S().values.erase(key)) S().dirty = true;
}
void DeleteAll() {
  S().values.clear();
  S().dirty = true;
}

// With nothing to write it returns true, even in a mode that cannot save. A failed write keeps the
// dirty flag, so the next call tries again.
bool Save() {
  if (!Slot() || !Slot()->dirty) return true;
  if (Slot()->access != Access::saving) return false;  // said so when the store was opened
  std::string error;
  if (!Files::AtomicWrite(Files::DataPath(kFileName), FormatFile(Slot()->values), &error)) {
    LogError("Preferences not saved: ", error);
    return false;
  }
  Slot()->dirty = false;
  return true;
}

// Unsaved changes are dropped; call Save first to keep them.
void Detach() { Slot().reset(); }

std::string FilePath() { return Files::DataPath(kFileName).string(); }

Access Open(double waitSeconds) {
  // The wait applies only to the call that opens the store; later calls return the mode already
  // settled.
  if (!Slot()) Load(waitSeconds);
  return Slot()->access;
}

// Opens the store without waiting if nothing has opened it yet.
bool CanSave() { return S().access == Access::saving; }
}  // namespace eng::Preferences
