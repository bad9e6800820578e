#pragma once
// `ComponentCast<T>(c)`: what `dynamic_cast<T*>(c)` gives, for the component lookups that run
// over every component of an object or of the engine many times a frame. Whether a component is a
// T depends only on its dynamic type, so the answer is remembered per dynamic type and each type
// pays the real cast once; a component that is a T is then reached with a static cast (the same
// pointer the dynamic cast gives). A cast across the hierarchy (to an interface a component also
// implements) still needs the dynamic cast for its pointer, but only for types that are a T: the
// others are answered from memory. Main thread only, like every lookup on the engine's objects.
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace eng {

class Component;

namespace detail {

// The remembered answers of one target type: dynamic type -> is it a T.
class CastAnswers {
 public:
  // -1 unknown, 0 no, 1 yes.
  int Find(const std::type_info* type) const {
    if (type == lastType_) return lastAnswer_;
    auto it = answers_.find(type);
    if (it == answers_.end()) return -1;
    lastType_ = type;
    lastAnswer_ = it->second;
    return it->second;
  }
  int Remember(const std::type_info* type, bool is) {
    answers_[type] = is;
    lastType_ = type;
    lastAnswer_ = is;
    return is;
  }

 private:
  std::unordered_map<const std::type_info*, bool> answers_;
  mutable const std::type_info* lastType_ = nullptr;
  mutable int lastAnswer_ = -1;
};

template <class T>
CastAnswers& CastAnswersOf() {
  static CastAnswers answers;
  return answers;
}

}  // namespace detail

template <class T, class C>
T* ComponentCast(C* c) {
  static_assert(std::is_base_of_v<Component, C>, "ComponentCast starts from a component");
  if constexpr (std::is_base_of_v<T, C>) {
    return c;
  } else if constexpr (std::is_base_of_v<C, T> && std::is_polymorphic_v<T>) {
    if (!c) return nullptr;
    detail::CastAnswers& answers = detail::CastAnswersOf<T>();
    const std::type_info* type = &typeid(*c);
    int is = answers.Find(type);
    if (is < 0) is = answers.Remember(type, dynamic_cast<T*>(c) != nullptr);
    return is ? static_cast<T*>(c) : nullptr;
  } else if constexpr (std::is_polymorphic_v<T>) {
    if (!c) return nullptr;
    detail::CastAnswers& answers = detail::CastAnswersOf<T>();
    const std::type_info* type = &typeid(*c);
    int is = answers.Find(type);
    if (is == 0) return nullptr;
    T* t = dynamic_cast<T*>(c);
    if (is < 0) answers.Remember(type, t != nullptr);
    return t;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace eng
