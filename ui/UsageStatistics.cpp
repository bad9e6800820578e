/*
 * Holds one shared client that is never empty: it starts as the logger, and setting an empty
 * client puts a new logger in its place.
 */
#include "ui/UsageStatistics.h"

#include "engine/core/Log.h"

namespace sh {
namespace {
std::shared_ptr<UsageStatistics>& Installed() {
  static std::shared_ptr<UsageStatistics> client = std::make_shared<LogUsageStatistics>();
  return client;
}
}  // namespace

// The caller gets its own shared pointer, so its client stays alive even if SetClient replaces it
// meanwhile.
std::shared_ptr<UsageStatistics> UsageStatistics::Client() { return Installed(); }

void UsageStatistics::SetClient(std::shared_ptr<UsageStatistics> client) {
  Installed() = client ? std::move(client) : std::make_shared<LogUsageStatistics>();
}

void LogUsageStatistics::StartReporting() { eng::LogInfo("Usage statistics: reporting started"); }

void LogUsageStatistics::ReportScreen(const std::string& screenName) {
  eng::LogInfo("Usage statistics: screen ", screenName);
}

}  // namespace sh
