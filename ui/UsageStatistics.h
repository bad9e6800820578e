#pragma once
// The usage-statistics client the menus report screen names to ("Menu", "Level3"). The desktop
// form writes them to the log; a platform build installs its own client.
#include <memory>
#include <string>

namespace sh {

class UsageStatistics {
 public:
  virtual ~UsageStatistics() = default;
  virtual void StartReporting() = 0;
  virtual void ReportScreen(const std::string& screenName) = 0;

  // The installed client (the desktop logger unless replaced).
  static std::shared_ptr<UsageStatistics> Client();
  static void SetClient(std::shared_ptr<UsageStatistics> client);
};

// Logs "Usage statistics: screen <name>".
class LogUsageStatistics : public UsageStatistics {
 public:
  void StartReporting() override;
  void ReportScreen(const std::string& screenName) override;
};

}  // namespace sh
