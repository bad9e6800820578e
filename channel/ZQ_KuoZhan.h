#pragma once
// Small transform helpers of the channel layer.
namespace eng {
class Transform;
}

namespace sh {

class ZQ_KuoZhan {
 public:
  // World position (0, 0, 0), rotation angles (0, 0, 0), local scale (1, 1, 1); returns `t`.
  static eng::Transform& Zero(eng::Transform& t);
};

}  // namespace sh
