/*
 * Ties waiting in the pool to the object's active flag, and builds the pool itself when the
 * manager wakes.
 */
#include "foundation/ScenePoolManager.h"

#include "engine/core/Log.h"

namespace sh {

void ScenePoolObject::Awake() {
  myTransform = &transform();
  if (surviveSceneLoads) eng::DontDestroyOnLoad(gameObject());
}

void ScenePoolObject::SetTransform(eng::Vec3 position, eng::Quat rotation) {
  transform().SetPosition(position);
  transform().SetRotation(rotation);
}

void ScenePoolObject::Create() { gameObject().SetActive(true); }

void ScenePoolObject::OnPush() { gameObject().SetActive(false); }

void ScenePoolObject::Push() { ScenePoolManager::instance().Push(Group(), *this); }

void ScenePoolObject::FailedPush() {
  eng::LogInfo("Failed push!");
  eng::Destroy(&gameObject());
}

void ScenePoolManager::Awake() {
  SinglentonBehaviour<ScenePoolManager>::Awake();
  // Built here because the scene may have changed the limit since construction. The assignment
  // replaces the whole pool, so entries pushed earlier are dropped.
  poolManager = PoolManager<std::string, ScenePoolObject>(maxInstanceCount);
}

}  // namespace sh
