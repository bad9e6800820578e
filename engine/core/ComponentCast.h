#pragma once
// `ComponentCast<T>(c)`: what `dynamic_cast<T*>(c)` gives, for the component lookups that run
// over every component of an object or of the engine many times a frame. Whether a component is a
// T depends only on its dynamic type, so the answer is remembered per dynamic type and each type
// pays the real cast once; a component that is a T is then reached with a static cast (the same
// pointer the dynamic cast gives). A cast across the hierarchy (to an interface a component also
// implements) still needs the dynamic cast for its pointer, but only for types that are a T: the
// others are answered from memory. Main thread only, like every lookup on the engine's objects.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;

namespace detail {

// The remembered answers of one target type: dynamic type -> is it a T. An open-addressed table
// of type pointers (a lookup is a multiply and a probe or two; the walks over an object's
// components ask about a different type at almost every step).
class CastAnswers {
 public:
  // -1 unknown, 0 no, 1 yes.
  int Find(const std::type_info* type) const {
    if (type == lastType_) return lastAnswer_;
    if (slots_.empty()) return -1;
    const Slot& slot = slots_[SlotOf(type)];
    if (!slot.type) return -1;
    lastType_ = type;
    lastAnswer_ = slot.is;
    return slot.is;
  }
  int Remember(const std::type_info* type, bool is) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Put(type, is);
    lastType_ = type;
    lastAnswer_ = is;
    return is;
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    int is = 0;
  };
  // The slot that holds `type`, or the empty one where it would go (the table is never full).
  size_t SlotOf(const std::type_info* type) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
    while (slots_[i].type && slots_[i].type != type) i = (i + 1) & mask;
    return i;
  }
  void Put(const std::type_info* type, bool is) {
    Slot& slot = slots_[SlotOf(type)];
    if (!slot.type) ++count_;
    slot = {type, is};
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    bits_ = old.empty() ? 4 : bits_ + 1;
    slots_.assign(size_t{1} << bits_, Slot{});
    count_ = 0;
    for (const Slot& slot : old)
      if (slot.type) Put(slot.type, slot.is != 0);
  }

  std::vector<Slot> slots_;  // a power of two long, at most half full
  size_t count_ = 0;
  int bits_ = 0;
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
