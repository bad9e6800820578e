#pragma once
// Configuration records of the advertising framework, serialised under their field names.
#include <string>
#include <vector>

#include "ads/AdTypes.h"
#include "engine/data/JsonRecord.h"

namespace sh {

struct SAdDisplayerConfiguration {
  AdDisplayBehaviour behaviour = AdDisplayBehaviour::time_based;
  // The policy's settings as "name=value" ("showRate=60", "rewardedAffects=true", "maxThreshold=2").
  std::vector<std::string> parameters;
};
ENG_JSON_RECORD(SAdDisplayerConfiguration, behaviour, parameters)

struct AdManagerConfiguration {
  std::string bundleID;
  std::string appodealKey;  // filled from the build's settings, never written in code
  SAdDisplayerConfiguration adDisplayerConfiguration;
  bool checkGDPR = false;
  bool supportsDisabledDataCollection = false;
  std::vector<std::string> GDPRCountries;
};
ENG_JSON_RECORD(AdManagerConfiguration, bundleID, appodealKey, adDisplayerConfiguration, checkGDPR,
                supportsDisabledDataCollection, GDPRCountries)

struct SAdManagerUnit {
  std::string bundleID;
  bool unitIsEnabled = false;
  std::string localServerConfigurationPath;
};
ENG_JSON_RECORD(SAdManagerUnit, bundleID, unitIsEnabled, localServerConfigurationPath)

struct SAdManagerController {
  std::vector<SAdManagerUnit> units;
};
ENG_JSON_RECORD(SAdManagerController, units)

// The value of a "name=value" parameter, or `fallback` when the list has none.
std::string AdParameter(const std::vector<std::string>& parameters, const std::string& name,
                        const std::string& fallback = "");
// Whether a country (ISO code, any case) is one of the configuration's GDPR countries.
bool IsGDPRCountry(const AdManagerConfiguration& configuration, const std::string& countryCode);

}  // namespace sh
