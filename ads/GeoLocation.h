#pragma once
// A lookup of where an address is, from an IP geolocation web service answering in JSON.
#include <functional>
#include <optional>
#include <string>

#include "engine/data/JsonRecord.h"

namespace sh {

// Every field as the service writes it, as text.
struct GeoLocationInfo {
  std::string status, country, countryCode, region, regionName, city, zip, lat, lon, timezone, isp, org, asName,
      query;
};
ENG_JSON_RECORD(GeoLocationInfo, status, country, countryCode, region, regionName, city, zip, lat, lon, timezone, isp,
                org, asName, query)

struct GeoLocationRequest {
  // Called once with the answer, or with none when the lookup failed; may be empty.
  std::function<void(const std::optional<GeoLocationInfo>&)> callback;
  bool useOwnIp = true;
  std::string ip;
};

}  // namespace sh
