#pragma once
// A behaviour on a scene object. The engine calls the lifecycle hooks in the order of one
// frame: Awake on creation, OnEnable/OnDisable, Start before the first step, FixedUpdate every
// physics step, Update every frame, LateUpdate after all updates, OnDestroy once.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Collision.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Destroy was asked for this component or its object (it still runs until the frame ends).
  bool destroying() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Routines run by this component; they stop when it is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Named messages (SendMessage, host callbacks): register a handler for a method name.
  void RegisterMessage(std::string method, std::function<void(const std::string&)> handler);
  bool HandlesMessage(std::string_view method) const;
  bool ReceiveMessage(std::string_view method, const std::string& argument);

  // Lifecycle hooks. The per-step and per-frame ones of this base class do nothing and note so
  // the first time they run, and the engine stops calling them: an override runs every time
  // (an override never calls these base versions, there is nothing in them to call).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
  virtual void Update() { idleHooks_ |= kIdleUpdate; }
  virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // Contacts and triggers, delivered by the physics layer after each step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) { idleHooks_ |= kIdleCollisionStay; }
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnJointBreak(float /*breakForce*/) {}
  // False once OnCollisionStay is known to be this base class's empty one: the physics layer then
  // gathers and builds nothing for a contact that stays unless another component listens.
  bool MayHandleCollisionStay() const { return !(idleHooks_ & kIdleCollisionStay); }

 private:
  friend class GameObject;
  friend class Engine;
  friend class RoutineScheduler;
  static constexpr uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4, kIdleCollisionStay = 8;
  GameObject* owner_ = nullptr;
  size_t engineSlot_ = 0;  // where the engine lists it
  uint8_t idleHooks_ = 0;  // the hooks above found to be this base class's empty ones
  bool startedRoutines_ = false;  // some routine was ever started for it
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;
  bool destroyRequested_ = false;
  struct MessageHandler {
    std::string method;
    std::function<void(const std::string&)> handler;
  };
  std::vector<MessageHandler> messages_;
};

}  // namespace eng

#include "engine/core/GameObject.h"

namespace eng {
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return owner_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return owner_->GetComponentsInChildren<T>(inc);
}
}  // namespace eng
