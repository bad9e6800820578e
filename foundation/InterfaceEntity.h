#pragma once
// Lets a scene hold a reference to a component through an interface type: `interfaceComponent`
// is set in the scene to a component that implements T.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

template <class T>
class InterfaceEntity : public eng::Component {
 public:
  eng::Ref<eng::GameObject> holder;
  eng::Ref<eng::Component> interfaceComponent;

  // The referenced component as T; null when it is gone or does not implement T.
  T* GetInterface() const { return dynamic_cast<T*>(interfaceComponent.get()); }
};

}  // namespace sh
