#pragma once
// The promotion records. Their XML form (the documents on the promotion server and the local
// copies in the data folder) is the standard object-to-XML form of engine/data/XmlRecord.h.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/XmlRecord.h"
#include "engine/net/Picture.h"

namespace sh {

enum class CrossPromoType { interstitial = 0, video = 1 };
ENG_XML_ENUM(CrossPromoType, interstitial, video)

enum class CrossPromoOrientation { horizontal = 0, vertical = 1 };
ENG_XML_ENUM(CrossPromoOrientation, horizontal, vertical)

// Declared for the loader's stages; nothing reads it.
enum class CrossPromoState { none = 0, replication = 1, appIconLoading = 2, launching = 3, failed = 4 };

// One application that shows promotions, and where its promotion document lives.
struct FtpAppLink {
  std::string appBundleID;
  std::string fullDirectory;
};
ENG_XML_RECORD(FtpAppLink, appBundleID, fullDirectory)

// The server's index document.
struct CrossPromoFtpManager {
  std::vector<FtpAppLink> appsLinks;
};
ENG_XML_RECORD(CrossPromoFtpManager, appsLinks)

struct CrossPromoAttribute {
  std::string name;
  std::string value;
};
ENG_XML_RECORD(CrossPromoAttribute, name, value)

// One promotion.
struct CrossPromoApp {
  std::string bundleID;            // the promoting application (not read)
  std::string targetAppBundleID;   // the promoted application's store id
  std::string iconLocalPath;       // relative to the server's base address
  std::string name;
  std::string developer;
  std::string description;         // not read
  int showRate = 0;                // later replications in this process that skip the notification
  CrossPromoType crossPromoType = CrossPromoType::interstitial;
  CrossPromoOrientation crossPromoOrientation = CrossPromoOrientation::horizontal;
  float closeDelay = 0;            // seconds the close button waits before it answers
  std::vector<CrossPromoAttribute> crossPromoAttributes;

  // The first attribute named exactly `name`, or none.
  std::optional<CrossPromoAttribute> GetAttribute(std::string_view attributeName) const {
    for (const CrossPromoAttribute& a : crossPromoAttributes)
      if (a.name == attributeName) return a;
    return std::nullopt;
  }
};
ENG_XML_RECORD(CrossPromoApp, bundleID, targetAppBundleID, iconLocalPath, name, developer, description, showRate,
               crossPromoType, crossPromoOrientation, closeDelay, crossPromoAttributes)

// Declared; nothing reads it.
struct CrossPromoAppPackage {
  std::vector<CrossPromoApp> apps;
};
ENG_XML_RECORD(CrossPromoAppPackage, apps)

// What the screens are given to show.
struct CrossPromoLaunchPackage {
  CrossPromoApp app;
  std::optional<eng::Picture> appIcon;
  std::optional<eng::Picture> interstitialSprite;  // none for a video promotion shown first
};

}  // namespace sh
