#pragma once
// Placed in the start scene: fetches the remote settings document once when the scene starts.
// A document with "lockApp": true silences every sound present in the scene and starts the
// cross-promotion; anything else (no server configured, no network, an HTTP error, an empty or
// malformed body) leaves the game unlocked, with only log lines.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/HurtleSettings.h"

namespace sh {

class CrossPromoManager;

class GameInitializer : public eng::Component {
 public:
  // The settings host (scheme and host, no trailing slash): the build setting "settingsUrl",
  // which --settings-url replaces. Empty: no request is made.
  static std::string SERVER_URL();
  static constexpr const char* SETTINGS_FILE_URL = "/StickmanHurtle/stickman-hurtle.json";

  // Set in the scene; its object starts inactive.
  eng::Ref<CrossPromoManager> crossPromoManager;

  void Awake() override;

  void LoadFromFile(const std::string& url);
  void ParseWWWData(const std::string& data);
  void Lock(const HurtleSettings& settings);
  void DontLock(const HurtleSettings&) {}

  bool locked() const { return locked_; }

 private:
  eng::Routine LoadWWWData(std::string url, std::function<void(const std::string&)> action);
  bool locked_ = false;
};

}  // namespace sh
