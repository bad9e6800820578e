#pragma once
// The persistent data folder and safe file writes.
#include <filesystem>
#include <optional>
#include <string>

namespace eng::Files {
// The folder for everything the game keeps between runs (created on demand).
// Default: $XDG_DATA_HOME/stickman-hurtle, else ~/.local/share/stickman-hurtle.
const std::filesystem::path& DataDir();
void SetDataDir(const std::filesystem::path& dir);
// The user's data folder for an application: $XDG_DATA_HOME/<id>, else ~/.local/share/<id>.
std::filesystem::path DefaultDataDir(const std::string& applicationId);
// A path inside the data folder.
std::filesystem::path DataPath(const std::string& name);

bool Exists(const std::filesystem::path& path);
std::optional<std::string> ReadAll(const std::filesystem::path& path);
// Replaces the file so that a crash leaves the old or the new content, never a mix: writes a
// temporary file beside it (named "<file>.tmp-<process>-<n>", so that writers never share one),
// flushes it to disk, renames it over the target, flushes the folder.
// On failure returns false and sets `error`; the old file is untouched.
bool AtomicWrite(const std::filesystem::path& path, const std::string& data, std::string* error = nullptr);
// Deletes the temporaries that writes of `path` interrupted by a crash left behind. Only safe while
// nobody else writes that file (under a FolderLock).
void RemoveStaleTemporaries(const std::filesystem::path& path);

// Exclusive use of a folder between processes: an advisory lock on the file "data.lock" in it,
// held for the lifetime of the object and released by the system if the process dies.
class FolderLock {
 public:
  enum class Outcome { acquired, busy, unusable };

  // Takes the lock, waiting up to `waitSeconds` while another process holds it. `busy` when it
  // stayed taken, `unusable` (with `error` set) when the folder cannot be created or written.
  static Outcome Acquire(const std::filesystem::path& folder, double waitSeconds, FolderLock& out,
                         std::string* error = nullptr);

  FolderLock() = default;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();
  bool held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};
}  // namespace eng::Files
