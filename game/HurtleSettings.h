#pragma once
// The remote settings document read at start-up, e.g. {"lockApp": true}. Members missing from the
// document keep the values below; members the record does not have are ignored. The string
// members are carried for the makers' tools and not used by the game; this build ships them empty.
#include <string>

#include "engine/data/JsonRecord.h"

namespace sh {

struct HurtleSettings {
  bool lockApp = false;
  std::string faceBookLink;
  std::string appodealBundleID;
  std::string analyticsID;
  std::string lockURL;
};
ENG_JSON_RECORD(HurtleSettings, lockApp, faceBookLink, appodealBundleID, analyticsID, lockURL)

}  // namespace sh
