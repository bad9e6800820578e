/*
 * Runs one persistent text panel that opens and closes by animation. ShowTestNative instantiates
 * the canvas on first use, relies on Awake to register `instance`, and passes the text to
 * OpenPanel. OpenPanel and ClosePanel each stop the opposite animation before starting their own.
 */
#include "channel/NativeTestManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sh {

eng::Ref<NativeTestManager> NativeTestManager::instance;

void NativeTestManager::Awake() {
  if (instance && instance.get() != this) return;  // later ones stay unregistered
  instance = this;
  // Climbs to the topmost parent so that the whole canvas around the panel persists, not just this
  // object.
  eng::GameObject* root = &gameObject();
  while (root->transform().parent()) root = &root->transform().parent()->gameObject();
  eng::DontDestroyOnLoad(*root);
  if (!_rect) _rect = GetComponent<eng::ui::RectTransform>();
}

void NativeTestManager::Start() { SetSize(initSize); }

void NativeTestManager::OnDestroy() {
  // An unregistered extra panel must not clear the reference to the live one.
  if (instance.get() == this) instance.reset();
}

void NativeTestManager::OpenPanel(const std::string& info) {
  if (PanelInCloseAnimal) StopAllRoutines();
  // Empty text falls back to the default. A panel that is already open only has its text changed.
  if (_infoText) _infoText->SetText(info.empty() ? _defaultInfo : info);
  if (!_openPanel) StartOpening();
}

void NativeTestManager::ClosePanel() {
  if (PanelInOpenAnimal) StopAllRoutines();
  if (_openPanel) StartClosing();
}

void NativeTestManager::ShowTestNative(const std::string& info) {
  if (!instance) {
    const eng::Prefab* prefab = eng::Resources::LoadPrefab(kCanvasResource);
    if (!prefab) {
      eng::LogError("Resource ", kCanvasResource, " is missing: the test panel cannot show");
      return;
    }
    eng::Instantiate(*prefab);
    // Still empty when no NativeTestManager in the new canvas has registered itself in Awake.
    if (!instance) {
      eng::LogError("Resource ", kCanvasResource, " holds no NativeTestManager: the test panel cannot show");
      return;
    }
    // The canvas's own text is saved as the default now, before OpenPanel overwrites it.
    if (instance->_infoText) instance->_defaultInfo = instance->_infoText->text;
  }
  instance->OpenPanel(info);
}

}  // namespace sh
