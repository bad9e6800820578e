#pragma once
// Diagnostic log with levels. Lines go to every installed sink; by default stderr.
// Tests install a LogCapture to check the lines a behaviour writes.
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace logging {
void Write(LogLevel level, std::string text);
// Lines below this level are dropped (the default is Info; SH_LOG=debug lowers it).
void SetMinimumLevel(LogLevel level);
LogLevel MinimumLevel();
// While muted, nothing reaches stderr (captures still see every line).
void SetConsoleMuted(bool muted);

template <class... Args>
std::string Concat(const Args&... args) {
  std::ostringstream os;
  (os << ... << args);
  return os.str();
}
}  // namespace logging

template <class... Args> void LogDebug(const Args&... a) { logging::Write(LogLevel::Debug, logging::Concat(a...)); }
template <class... Args> void LogInfo(const Args&... a) { logging::Write(LogLevel::Info, logging::Concat(a...)); }
template <class... Args> void LogWarning(const Args&... a) { logging::Write(LogLevel::Warning, logging::Concat(a...)); }
template <class... Args> void LogError(const Args&... a) { logging::Write(LogLevel::Error, logging::Concat(a...)); }

// Collects every line written while it lives (from any thread).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<LogLine> lines() const;
  // Whether some line equals `text` exactly (optionally at a level).
  bool Has(const std::string& text) const;
  bool Has(LogLevel level, const std::string& text) const;
  // Number of lines that contain `fragment`.
  int Count(const std::string& fragment) const;
  bool Contains(const std::string& fragment) const { return Count(fragment) > 0; }
  void Clear();
  void Add(LogLine line);

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace eng
