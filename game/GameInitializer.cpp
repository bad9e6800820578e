/*
 * Asks a server for a settings document when the scene starts and locks the application if the
 * document says so. Awake builds the address and starts a routine; when the request ends, its text
 * goes to ParseWWWData, which calls Lock only for a document with the lock flag set. A failed
 * request takes the same path with an empty text.
 */
#include "game/GameInitializer.h"

#include "crosspromo/CrossPromoManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpRequest.h"
#include "foundation/BuildSettings.h"

namespace sh {

std::string GameInitializer::SERVER_URL() {
  // Trailing slashes go because the file path starts with one: "host//" becomes "host".
  std::string url = BuildSettings::Get().settingsUrl;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

void GameInitializer::Awake() {
  const std::string server = SERVER_URL();
  if (server.empty()) {
    eng::LogInfo("GameInitializer: no settings server is configured; the game runs unlocked");
    return;
  }
  LoadFromFile(server + SETTINGS_FILE_URL);
}

void GameInitializer::LoadFromFile(const std::string& url) {
  StartRoutine(LoadWWWData(url, [this](const std::string& data) { ParseWWWData(data); }));
}

// The parameters are taken by value because the coroutine can outlive the call that starts it; a
// reference to the caller's string could dangle after the co_await.
eng::Routine GameInitializer::LoadWWWData(std::string url, std::function<void(const std::string&)> action) {
  eng::HttpRequest http = eng::HttpRequest::Get(url);
  co_await http.Wait();
  if (http.succeeded()) {
    action(http.text());
  } else {
    eng::LogInfo("GameInitializer: the settings document ", url, " did not load (",
                 http.error().empty() ? "not completed" : http.error(), ")");
    action("");
  }
}

void GameInitializer::ParseWWWData(const std::string& data) {
  eng::LogInfo(data);
  const std::optional<HurtleSettings> settings = eng::json::FromJson<HurtleSettings>(data, "the settings document");
  if (!settings) {
    eng::LogInfo("lockApp: false (no settings document)");
    return;
  }
  eng::LogInfo("lockApp: ", settings->lockApp ? "true" : "false");
  if (settings->lockApp) Lock(*settings);
}

void GameInitializer::Lock(const HurtleSettings&) {
  locked_ = true;
  // Reaches the sources that exist at this moment; one created later is not touched.
  for (eng::AudioSource* source : eng::FindObjectsOfType<eng::AudioSource>(true)) {
    source->SetMute(true);
    source->SetVolume(0);
  }
  if (!crossPromoManager) {
    eng::LogWarning("GameInitializer: the application is locked but the scene has no cross-promotion manager");
    return;
  }
  crossPromoManager->gameObject().SetActive(true);
  crossPromoManager->RunCrossPromo();
}

}  // namespace sh
