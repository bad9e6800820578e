#pragma once
// The data library's common helpers: the application's paths and identifiers, and the makers'
// server base address (a build setting, empty by default).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class KUtils : public eng::Component {
 public:
  static eng::Ref<KUtils> instance;

  // The makers' server (build setting "serverUrl").
  static std::string SERVER_URL();
  // The persistent data folder followed by "/".
  static std::string DATA_PATH();
  // The application identifier (build setting "bundleId").
  static std::string BUNDLE_ID();

  void Initialize() {}
  static bool FileExists(const std::string& path);
};

}  // namespace sh
