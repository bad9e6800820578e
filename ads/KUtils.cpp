/*
 * Forwards each call to the build settings or the data folder and keeps no copy of the values
 * here.
 */
#include "ads/KUtils.h"

#include "engine/data/DataFolder.h"
#include "foundation/BuildSettings.h"

namespace sh {

eng::Ref<KUtils> KUtils::instance;

std::string KUtils::SERVER_URL() { return BuildSettings::Get().serverUrl; }
std::string KUtils::DATA_PATH() { return eng::DataFolder::PathWithSlash(); }
std::string KUtils::BUNDLE_ID() { return BuildSettings::Get().bundleId; }
bool KUtils::FileExists(const std::string& path) { return eng::DataFolder::Exists(path); }

}  // namespace sh
