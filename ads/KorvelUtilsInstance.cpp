/*
 * Publishes one set of data helpers for the whole run; all three references are registered before
 * the first Initialize call, and a duplicate leaves before touching them.
 */
#include "ads/KorvelUtilsInstance.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace sh {

eng::Ref<KorvelUtilsInstance> KorvelUtilsInstance::instance;

void KorvelUtilsInstance::Awake() {
  if (instance && instance.get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  instance = this;
  eng::DontDestroyOnLoad(gameObject());
  IPManager::instance = ipManager;
  JSONManager::instance = jsonManager;
  KUtils::instance = utilsManager;
  if (utilsManager) utilsManager->Initialize();
  if (ipManager) ipManager->Initialize();
  if (jsonManager) jsonManager->Initialize();
}

void KorvelUtilsInstance::OnDestroy() {
  // A destroyed duplicate must not clear the first instance's registration.
  if (instance == this) instance = nullptr;
}

}  // namespace sh
