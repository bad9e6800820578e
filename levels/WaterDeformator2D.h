#pragma once
// A water surface that dips where something enters it: the first vertex closer than 1 to the
// entering collider is pushed down by 1, and a splash wobbles it and the four vertices after it
// with a decaying swing until they are all back at their resting heights. A hit near the end of
// the vertex array wobbles only the vertices that exist.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Collider;
class Mesh;
}  // namespace eng

namespace sh {

class WaterDeformator2D : public eng::Component {
 public:
  std::vector<eng::Vec3> vertices, originalVertices;
  std::shared_ptr<eng::Mesh> mesh;
  bool maxed = false;
  float velocity = 0;  // the smoothing speed of the vertex moved last
  std::vector<float> vertexVelocities;  // each vertex's own smoothing speed

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
  // Dips vertex `index` and starts its splash (what an entering collider does).
  void Splash(int index);
  int runningSplashes() const { return runningSplashes_; }

 private:
  eng::Routine SplashRoutine(int index);
  void Apply();
  bool AtRest(size_t from, size_t to) const;
  int runningSplashes_ = 0;
};

}  // namespace sh
