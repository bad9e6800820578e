#pragma once
// Downloads the promotion documents from the promotion server, keeps a copy of each in the data
// folder, picks the promotion meant for this application, downloads its icon (and, for an
// interstitial, its picture) and hands the launch package to the promotion screens.
//
// The server's base address is the build setting "crossPromoBaseUrl"; when it is empty nothing
// is downloaded. Every address a downloaded document names is fetched only when it is an http(s)
// address inside that base.
#include <optional>
#include <string>

#include "crosspromo/CrossPromoTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace sh {

class CrossPromoCanvas;

class CrossPromoManager : public eng::Component {
 public:
  static constexpr const char* ftpCrossPromoBase = "cross-promo-manager.xml";
  static constexpr const char* localCrossPromoManagerURL = "cross-promo-manager.xml";
  static constexpr const char* localCrossPromoAppURL = "cross-promo-app.xml";
  static constexpr const char* marketURLBase = "market://details?id=";

  // The promotion server's base address with a trailing "/" ("" when none is configured or it is
  // not an http(s) address).
  static std::string ftpStorageURL();
  // The persistent data folder with a trailing "/".
  static std::string dataPath();

  // Replications still to skip in this process after a notification was shown.
  static inline int showRateLeft = 0;
  // The last documents read.
  static inline std::optional<CrossPromoFtpManager> currentCrossPromoFtpManager;
  static inline std::optional<FtpAppLink> currentAppFtpLink;
  static inline std::optional<CrossPromoApp> currentCrossPromoApp;

  eng::Ref<CrossPromoCanvas> crossPromoCanvas;
  bool automaticStart = true;
  std::optional<eng::Picture> targetAppIconSprite;
  std::optional<eng::Picture> targetAppInterstitialSprite;

  void Start() override;
  // Starts a replication.
  void RunCrossPromo();
  // Writes a sample promotion document as "sample.xml" into `folder` (a tool for whoever prepares
  // the server's documents).
  static bool SaveXML(const std::string& folder);

  bool replicating() const { return static_cast<bool>(replicationRoutine_); }
  bool loadingIcon() const { return static_cast<bool>(iconRoutine_); }

 private:
  eng::Routine Replicate();
  eng::Routine LoadIcon();
  void LaunchNotification();

  eng::RoutineHandle replicationRoutine_;
  eng::RoutineHandle iconRoutine_;
};

}  // namespace sh
