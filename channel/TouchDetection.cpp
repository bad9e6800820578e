/*
 * Polls input once per frame and turns new touches into presses for ShowADManager. For each camera
 * the touch point is projected onto the plane z = 0, and the colliders around that point supply
 * the names to dispatch. The names are also gathered into one report per touch, which goes to the
 * test panel even when no ShowADManager is registered.
 */
#include "channel/TouchDetection.h"

#include <cmath>
#include <string>

#include "channel/NativeTestManager.h"
#include "channel/ShowADManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace sh {

eng::Ref<TouchDetection> TouchDetection::instance;

void TouchDetection::Awake() {
  if (instance && instance.get() != this) {
    eng::Destroy(&gameObject());
    return;
  }
  instance = this;
  eng::DontDestroyOnLoad(gameObject());
}

void TouchDetection::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void TouchDetection::Update() {
  using eng::Input::KeyCode;
  const std::vector<eng::Camera*> cameras = eng::FindObjectsOfType<eng::Camera>();
  if (eng::Input::GetKeyDown(KeyCode::P)) {
    std::string names;
    int k = 1;
    for (eng::Camera* c : cameras) {
      eng::LogInfo("Camera ", k++, " Name:", c->gameObject().name());
      names += c->gameObject().name() + ";";
    }
    NativeTestManager::ShowTestNative("正在使用的摄像机们为：\n" + names);
  }
  // The panel is made on demand, so before its first showing there is nothing to close.
  if (eng::Input::GetKeyDown(KeyCode::L) && NativeTestManager::instance) NativeTestManager::instance->ClosePanel();

  for (int i = 0; i < eng::Input::touchCount(); ++i) {
    const eng::Input::Touch touch = eng::Input::GetTouch(i);
    // Only the first phase counts; otherwise a held finger would dispatch again on every frame.
    if (touch.phase != eng::Input::TouchPhase::Began) continue;
    std::string report;
    for (eng::Camera* c : cameras) {
      // The side view looks along +z at the play plane: the ray from the touch point meets
      // the plane z = 0 when the camera stands no further than the ray reaches.
      const float depth = -c->transform().position().z;
      // A camera at z = -8 gives depth 8 and is used; one at z = -12 gives 12, beyond the reach of
      // 10, and one at z = 3 gives -3, so both are skipped.
      if (depth < 0 || depth > kRayLength) continue;
      const eng::Vec3 point = c->ScreenToWorldPoint({touch.position.x, touch.position.y, depth});
      for (eng::Collider* hit : eng::Physics::OverlapSphere({point.x, point.y, 0}, 0.01f)) {
        const std::string name = hit->gameObject().name();
        report += name + ";\n";
        if (ShowADManager* m = ShowADManager::_instance.get()) m->ClickEvent(name);
      }
    }
    // A touch that hits nothing still counts and is reported with an empty list.
    ++n;
    NativeTestManager::ShowTestNative(std::to_string(n) + "你点击到了这些按钮：\n" + report);
  }
}

}  // namespace sh
