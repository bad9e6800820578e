#pragma once
// The cross-promotion of the start scene: the manager on an object that starts inactive (the
// remote settings switch it on) and the promotion canvas with its four layouts, hidden.
namespace eng {
class GameObject;
}
namespace sh {
class CrossPromoManager;
class CrossPromoCanvas;
}  // namespace sh

namespace sh::content::crosspromo {

inline constexpr int kSortingOrder = 30;  // over the menu (10) and its dialog (20)

struct CrossPromoObjects {
  CrossPromoManager* manager = nullptr;
  CrossPromoCanvas* canvas = nullptr;
};

CrossPromoObjects BuildCrossPromo(eng::GameObject& parent);

}  // namespace sh::content::crosspromo
