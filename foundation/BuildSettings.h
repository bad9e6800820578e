#pragma once
// The values a build is made for: the application identifier and the makers' addresses and keys.
// They live in one file, content/config/BuildSettings.json, read as the resource
// "Config/BuildSettings". Every address and key is empty by default, so a default build makes no
// request at all; a release build fills them in its own copy of the file.
#include <string>

#include "engine/data/JsonRecord.h"

namespace sh {

struct BuildSettings {
  std::string bundleId;
  std::string settingsUrl;        // the remote settings document read at start-up
  std::string crossPromoBaseUrl;  // where the promotion documents, icons and videos live
  std::string serverUrl;          // the makers' server
  std::string ipApiServer;        // the IP geolocation service's JSON endpoint
  std::string adApplicationKey;   // the advertising network's key for this application

  // The build's settings, read once per engine from the resource folder (defaults, with one log
  // line, when the file is missing or unreadable).
  static const BuildSettings& Get();
  // Replaces them for the running engine (tests, the command line's --settings-url).
  static void Override(const BuildSettings& settings);
};
ENG_JSON_RECORD(BuildSettings, bundleId, settingsUrl, crossPromoBaseUrl, serverUrl, ipApiServer, adApplicationKey)

}  // namespace sh
