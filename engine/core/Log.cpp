/*
 * Passes each line to every live LogCapture, then to stderr if the level and mute setting allow.
 * One mutex guards the list of captures and keeps writers in turn; each capture has another for
 * its own lines. Write takes the list mutex first and the capture's second, so code holding a
 * capture's mutex must not log.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {
// A function-local static, so logging from another file's static initialisers finds it
// constructed.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> c;
  return c;
}
LogLevel InitialLevel() {
  // The match is exact: "Debug", like any other unknown value, leaves the level at Info.
  const char* env = std::getenv("SH_LOG");
  if (env && std::strcmp(env, "debug") == 0) return LogLevel::Debug;
  if (env && std::strcmp(env, "warning") == 0) return LogLevel::Warning;
  if (env && std::strcmp(env, "error") == 0) return LogLevel::Error;
  return LogLevel::Info;
}
LogLevel g_minLevel = InitialLevel();
bool g_muted = false;
const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

namespace logging {
void Write(LogLevel level, std::string text) {
  std::lock_guard lock(SinkMutex());
  // Comes before the filter, so captures also get lines the console drops.
  for (LogCapture* c : Captures()) c->Add({level, text});
  if (level < g_minLevel || g_muted) return;
  std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
}
void SetMinimumLevel(LogLevel level) { g_minLevel = level; }
LogLevel MinimumLevel() { return g_minLevel; }
void SetConsoleMuted(bool muted) { g_muted = muted; }
}  // namespace logging

LogCapture::LogCapture() {
  std::lock_guard lock(SinkMutex());
  Captures().push_back(this);
}
LogCapture::~LogCapture() {
  // Waits for a Write in progress; once the entry is gone, no later Write can reach this object.
  std::lock_guard lock(SinkMutex());
  auto& c = Captures();
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
void LogCapture::Add(LogLine line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}
std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  // Copied under the lock, so the caller can walk the result while other threads log.
  return lines_;
}
bool LogCapture::Has(const std::string& text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}
bool LogCapture::Has(LogLevel level, const std::string& text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}
// Counts lines, not occurrences: "a a" counts once for "a". An empty fragment matches every line.
int LogCapture::Count(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.text.find(fragment) != std::string::npos;
  }));
}
void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace eng
