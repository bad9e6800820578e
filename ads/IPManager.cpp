/*
 * Looks up a location over HTTP in a routine and hands the result to the request's callback.
 * Lookup ends each of its paths with one answer: none when no server is configured, the download
 * fails or the text does not parse, otherwise the record.
 */
#include "ads/IPManager.h"

#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "foundation/BuildSettings.h"

namespace sh {

eng::Ref<IPManager> IPManager::instance;

std::string IPManager::IP_API_SERVER() { return BuildSettings::Get().ipApiServer; }

std::string IPManager::RequestAddress(const GeoLocationRequest& request) {
  return request.useOwnIp ? IP_API_SERVER() : IP_API_SERVER() + "/" + request.ip;
}

std::optional<GeoLocationInfo> IPManager::ParseAnswer(std::string text) {
  if (text.find("\"status\": \"fail\"") != std::string::npos) {
    eng::LogWarning("IPManager: the geolocation service reported a failure");
    return std::nullopt;
  }
  // The service calls the autonomous-system field "as"; every quoted "as" token is renamed.
  const std::string from = "\"as\"", to = "\"asName\"";
  // The quotes in the pattern keep longer names such as "asName" untouched, and the search resumes
  // after the inserted text. Without the rename the record's asName field would find no key.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  auto info = eng::json::FromJson<GeoLocationInfo>(text, "geolocation answer");
  if (info) eng::LogInfo("IPManager loaded data [", info->query, "]");
  return info;
}

void IPManager::GetGeoLocation(GeoLocationRequest request) { StartRoutine(Lookup(std::move(request))); }

eng::Routine IPManager::Lookup(GeoLocationRequest request) {
  // Capturing by reference holds across co_await because request is the routine's own by-value
  // parameter and lives in its frame.
  auto answer = [&](const std::optional<GeoLocationInfo>& info) {
    if (request.callback) request.callback(info);
  };
  if (IP_API_SERVER().empty()) {
    eng::LogInfo("IPManager: no geolocation service is configured");
    answer(std::nullopt);
    co_return;
  }
  eng::HttpRequest http = eng::HttpRequest::Get(RequestAddress(request));
  co_await http.Wait();
  if (!http.succeeded()) {
    eng::LogWarning("IPManager data load error");
    answer(std::nullopt);
    co_return;
  }
  answer(ParseAnswer(http.text()));
}

}  // namespace sh
