#pragma once
// The base of everything that lives in a scene: a lifetime token that weak handles watch.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"

namespace eng {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<detail::LifeToken>& lifeToken() const { return token_; }
  // False once the object has been destroyed (refs to it read empty).
  bool alive() const { return token_->alive; }
  // A number unique in the program run.
  uint64_t instanceId() const { return id_; }

 protected:
  void MarkDead() { token_->alive = false; }
  void ShareToken(const Object& owner) { token_ = owner.token_; }

 private:
  std::shared_ptr<detail::LifeToken> token_;
  uint64_t id_;
};

}  // namespace eng
