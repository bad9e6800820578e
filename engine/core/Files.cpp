/*
 * Resolves the process-wide data folder, and reads, replaces and locks files. AtomicWrite prepares
 * the new content under a unique sibling name and swaps it in with a rename, so an interrupted run
 * leaves at most that sibling behind. RemoveStaleTemporaries finds such siblings by their name
 * prefix; a FolderLock taken first keeps it from deleting one that another cooperating process is
 * still writing.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace eng::Files {
namespace fs = std::filesystem;
namespace {
// Built on first use, so the environment is read once; after that only SetDataDir changes the
// folder.
fs::path& Dir() {
  static fs::path d = DefaultDataDir("game");
  return d;
}
}  // namespace

fs::path DefaultDataDir(const std::string& applicationId) {
  // An empty variable counts as unset; joining it would give a path relative to the working
  // directory.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / applicationId;
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share" / applicationId;
  return fs::current_path() / (applicationId + "-data");
}

const fs::path& DataDir() {
  std::error_code ec;
  // Runs on every call, so a folder deleted meanwhile comes back. An error is dropped here and
  // surfaces when a file in the folder is opened.
  fs::create_directories(Dir(), ec);
  return Dir();
}

void SetDataDir(const fs::path& dir) { Dir() = dir; }

fs::path DataPath(const std::string& name) { return DataDir() / name; }

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::optional<std::string> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  // For an empty file this sets the fail bit on `ss`, not on `in`, so the result is an empty
  // string rather than nullopt.
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool AtomicWrite(const fs::path& path, const std::string& data, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
  };
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  static std::atomic<unsigned> counter{0};
  fs::path tmp = path;
  // The process id separates processes and the counter separates threads: the second write of
  // "a.json" in process 812 uses "a.json.tmp-812-1". It stays in the target's folder because a
  // rename cannot cross file systems.
  tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp.string());
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    // One call may accept only part of the data: of 10000 bytes with 4096 taken, `p` moves on and
    // 5904 remain.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("cannot write " + tmp.string());
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // Must precede the rename; otherwise the new name could reach the disk before the data, and a
  // crash would leave a truncated file.
  if (::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail("cannot flush " + tmp.string());
  }
  // Closing can report a delayed write error, still early enough to keep the old file.
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return fail("cannot close " + tmp.string());
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return fail("cannot replace " + path.string());
  }
  fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // Flushing the folder makes the rename itself durable. It is best effort, since the new content
  // is already in place.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

void RemoveStaleTemporaries(const fs::path& path) {
  const std::string prefix = path.filename().string() + ".tmp";
  std::error_code ec;
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) LogInfo("Removed ", it->path().string(), " left by an interrupted save");
  }
}

FolderLock::Outcome FolderLock::Acquire(const fs::path& folder, double waitSeconds, FolderLock& out,
                                        std::string* error) {
  // Whatever lock `out` held is given up first, even if this attempt then fails.
  out.Release();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    if (error) *error = "cannot create " + folder.string() + ": " + ec.message();
    return Outcome::unusable;
  }
  const fs::path file = folder / "data.lock";
  // The lock belongs to this open descriptor, so a second Acquire on the folder is refused even
  // within the same process.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot create " + file.string() + ": " + std::strerror(errno);
    return Outcome::unusable;
  }
  // The deadline is checked only after a failed try, so zero or a negative wait still tries once.
  // With 0.12 the tries come at about 0, 50, 100 and 150 ms.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, waitSeconds));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      const bool busy = errno == EWOULDBLOCK;
      if (error) *error = busy ? "in use by another process" : "cannot lock " + file.string() + ": " + std::strerror(errno);
      ::close(fd);
      return busy ? Outcome::busy : Outcome::unusable;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  out.fd_ = fd;
  return Outcome::acquired;
}

// The source is left with -1, so only one object ever closes the descriptor.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}
}  // namespace eng::Files
