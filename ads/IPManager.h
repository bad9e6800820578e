#pragma once
// Geolocation lookups: GetGeoLocation starts one as a routine on this component and returns at
// once; the answer comes through the request's callback. The service's address is the build
// setting "ipApiServer"; while it is empty no request is made and the callback gets none.
#include <string>

#include "ads/GeoLocation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace sh {

class IPManager : public eng::Component {
 public:
  static eng::Ref<IPManager> instance;
  // The service's JSON endpoint.
  static std::string IP_API_SERVER();

  void Initialize() {}
  void GetGeoLocation(GeoLocationRequest request);

  // The address a request asks: the bare endpoint for the own address, else endpoint/ip.
  static std::string RequestAddress(const GeoLocationRequest& request);
  // The service's text as a record: none when it reports a failure; "as" keys read as "asName".
  static std::optional<GeoLocationInfo> ParseAnswer(std::string text);

 private:
  eng::Routine Lookup(GeoLocationRequest request);
};

}  // namespace sh
