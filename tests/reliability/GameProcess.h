#pragma once
// Runs the game binary as its own process, the way a player or a script starts it: arguments
// without a shell, output into a log file, optionally under a file-size limit (a disk that fills
// up) or killed with SIGKILL at a chosen moment.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace gametest {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode = -1;  // -1 when killed by a signal
  int signal = 0;
  std::string log;
};

struct GameLimits {
  long long maxFileBytes = -1;  // RLIMIT_FSIZE for the game; < 0: none
};

inline std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline fs::path FreshDir(const std::string& tag) {
  static int n = 0;
  auto dir = fs::temp_directory_path() / (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Starts the game; its output goes to `logFile`.
inline pid_t StartGame(const std::vector<std::string>& args, const fs::path& logFile, GameLimits limits = {}) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::close(fd);
  }
  if (limits.maxFileBytes >= 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // writes past the limit fail with EFBIG, as on a full disk
    rlimit r{static_cast<rlim_t>(limits.maxFileBytes), static_cast<rlim_t>(limits.maxFileBytes)};
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  std::vector<char*> argv;
  std::string binary = SH_GAME_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(binary.c_str(), argv.data());
  ::_exit(127);
}

inline GameRun Finish(pid_t pid, const fs::path& logFile) {
  GameRun run;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.log = ReadText(logFile);
  return run;
}

inline GameRun RunGame(const std::vector<std::string>& args, const fs::path& logFile, GameLimits limits = {}) {
  return Finish(StartGame(args, logFile, limits), logFile);
}

// Kills the game with SIGKILL after `seconds` unless it ended before.
inline GameRun KillAfter(pid_t pid, double seconds, const fs::path& logFile) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  ::kill(pid, SIGKILL);
  return Finish(pid, logFile);
}

}  // namespace gametest
