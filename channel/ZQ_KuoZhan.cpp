/*
 * Clears the world pose, so under a displaced parent the local position may be non-zero.
 */
#include "channel/ZQ_KuoZhan.h"

#include "engine/core/Transform.h"

namespace sh {

eng::Transform& ZQ_KuoZhan::Zero(eng::Transform& t) {
  t.SetPosition({0, 0, 0});
  t.SetRotation(eng::Quat::identity());
  t.SetLocalScale({1, 1, 1});
  return t;
}

}  // namespace sh
