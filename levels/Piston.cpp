/*
 * Moves a piston head by changing the target of a joint drive, and stretches the rod to wherever
 * the head really is. Head hits, StartUse and StopUse all meet in ExtendPiston, which applies the
 * cooldown, counts the punch and books the delayed return. Between a punch and that return,
 * isAutoReturning locks out further requests.
 */
#include "levels/Piston.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/RoutineManager.h"

namespace sh {

void Piston::Awake() {
  if (pistonRodT) startPistonRodLocalScale = pistonRodT->localScale();
  if (eng::Collider* rod = pistonRodCollider.get()) {
    // The rod spans from base to head, so contacts with either would work against the drive.
    if (pistonHeadCollider) eng::Physics::IgnoreCollision(*rod, *pistonHeadCollider);
    if (pistonBaseCollider) eng::Physics::IgnoreCollision(*rod, *pistonBaseCollider);
  }
  if (eng::ConfigurableJoint* joint = pistonJoint.get()) {
    joint->SetYDrive({extensionForce, extensionSmooth, maxForce});
    SetTarget(startExtensionLength);
  }
}

void Piston::Update() {
  eng::Transform* rod = pistonRodT.get();
  if (!rod || !pistonBaseT || !pistonHeadT) return;
  const float length = (pistonHeadT->position() - pistonBaseT->position()).magnitude();
  rod->SetLocalScale({length, startPistonRodLocalScale.y, startPistonRodLocalScale.z});
  rod->SetPosition(pistonBaseT->position());
}

void Piston::SetTarget(float extension) {
  if (eng::ConfigurableJoint* joint = pistonJoint.get()) joint->SetTargetPosition({0, extension, 0});
}

void Piston::ExtendPiston(bool extend) {
  if (isAutoReturning || !pistonJoint) return;
  if (!extend) {
    SetTarget(startExtensionLength);
    return;
  }
  const float now = static_cast<float>(eng::Time::time());
  // lastExtendTime starts at the lowest float, so the first punch passes. After one at 2.0 s, a
  // delay of 0.5 holds back the next until later than 2.5 s.
  if (!(now > lastExtendTime + extensionUseDelay)) return;
  lastExtendTime = now;
  ++punches_;
  SetTarget(targetExtensionLength);
  if (pistonHead) pistonHead->WakeUp();
  if (!autoReturnAfterExtension) return;
  isAutoReturning = true;
  // The RoutineManager runs the action after the delay, when this piston may be gone; the Ref lets
  // the action find out.
  eng::Ref<Piston> self(this);
  RoutineManager::instance().RunAction(
      [self] {
        if (Piston* p = self.get()) {
          // Must be cleared first: ExtendPiston returns at once while it is set, and the head
          // would stay out.
          p->isAutoReturning = false;
          p->ExtendPiston(false);
        }
      },
      autoReturnDelay);
}

void Piston::OnPistonHeadCollision() {
  if (activateOnCollision) ExtendPiston(true);
}

void Piston::StartUse() {
  isUsed = true;
  ExtendPiston(true);
}

void Piston::StopUse() {
  isUsed = false;
  ExtendPiston(false);
}

}  // namespace sh
