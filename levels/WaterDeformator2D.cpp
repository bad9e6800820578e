#include "levels/WaterDeformator2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace sh {
namespace {
float Round2(float v) { return std::round(v * 100.f) / 100.f; }
// A splash visits the hit vertex and the four after it.
constexpr int kSplashWidth = 5;
}  // namespace

void WaterDeformator2D::Start() {
  auto* renderer = GetComponent<eng::MeshRenderer>();
  mesh = renderer ? renderer->mesh : nullptr;
  if (!mesh) {
    eng::LogWarning("WaterDeformator2D on '", gameObject().name(), "' has no mesh to move");
    return;
  }
  vertices = mesh->vertices;
  originalVertices = mesh->vertices;
  vertexVelocities.assign(vertices.size(), 0.f);
}

bool WaterDeformator2D::AtRest(size_t from, size_t to) const {
  for (size_t k = from; k < to && k < vertices.size(); ++k)
    if (Round2(vertices[k].y) != Round2(originalVertices[k].y)) return false;
  return true;
}

void WaterDeformator2D::Apply() {
  if (!mesh || mesh->vertices.size() != vertices.size()) return;
  mesh->vertices = vertices;
  mesh->MarkChanged();
}

void WaterDeformator2D::OnTriggerEnter(eng::Collider& other) {
  const eng::Vec3 local = transform().InverseTransformPoint(other.transform().position());
  for (size_t i = 0; i < vertices.size(); ++i)
    if ((vertices[i] - local).magnitude() < 1) {
      Splash(static_cast<int>(i));
      return;
    }
}

void WaterDeformator2D::Splash(int index) {
  if (index < 0 || index >= static_cast<int>(vertices.size())) return;
  vertexVelocities.resize(vertices.size(), 0.f);
  vertices[static_cast<size_t>(index)].y -= 1;
  Apply();
  StartRoutine(SplashRoutine(index));
}

eng::Routine WaterDeformator2D::SplashRoutine(int index) {
  ++runningSplashes_;
  const size_t hit = static_cast<size_t>(index);
  // Only the vertices that exist: a hit near the end of the array wobbles fewer of them.
  const size_t end = std::min(hit + kSplashWidth, vertices.size());
  float force = 1, f = 1;
  bool settled = false;
  while (!settled) {
    for (size_t j = hit; j < end; ++j) {
      if (hit >= vertices.size() || AtRest(hit, end)) {
        settled = true;
        break;
      }
      const float o = originalVertices[j].y;
      float y = vertices[j].y;
      if (y >= o + f && !maxed) {
        f = -f;
        maxed = true;
      } else if (y <= o + f && maxed) {
        f = std::fabs(force);
        maxed = false;
      }
      if (force < 0.03f) f = 0;
      const float dt = eng::Time::deltaTime();
      // Each vertex keeps its own smoothing speed: one speed handed from vertex to vertex keeps
      // pushing the neighbours and the surface never settles.
      y = eng::mathf::SmoothDamp(y, o + 2 * f, vertexVelocities[j], 0.2f, dt);
      velocity = vertexVelocities[j];
      vertices[j].y = y;
      Apply();
      force -= 0.8f * dt;
      co_await eng::WaitEndOfFrame();
    }
  }
  --runningSplashes_;
}

}  // namespace sh
