#pragma once
// `ComponentCast<T>(c)`: what `dynamic_cast<T*>(c)` gives, for the component lookups that run
// over every component of an object or of the engine many times a frame. Whether a component is a
// T depends only on its dynamic type, so the answer is remembered per dynamic type and each type
// pays the real cast once; a component that is a T is then reached with a static cast (the same
// pointer the dynamic cast gives). A cast across the hierarchy (to an interface a component also
// implements) lands on the T inside the whole object, which sits at the same place in every
// object of one dynamic type: the answer remembers where, from the start of the whole object
// (what `dynamic_cast<void*>` gives, read from the object's type table without a search),
// and from there to the pointer the cast started from, so a type holding that start twice is
// still sent to the real cast. Main thread only, like every lookup on the engine's objects.
#include <cstddef>
#include <cstdint>
#include <new>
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
  // What is known of one dynamic type: `is` -1 unknown, 0 no, 1 yes; for a cast across the
  // hierarchy, where the T and the starting pointer sit from the start of the whole object
  // (`placed` once known).
  struct Answer {
    int is = -1;
    bool placed = false;
    std::ptrdiff_t target = 0, from = 0;
  };
  const Answer& Find(const std::type_info* type) const {
    static const Answer unknown;
    if (type == lastType_) return *last_;
    if (slots_.empty()) return unknown;
    const Slot& slot = slots_[SlotOf(type)];
    if (!slot.type) return unknown;
    lastType_ = type;
    last_ = &slot.answer;
    return slot.answer;
  }
  int Remember(const std::type_info* type, bool is) {
    Answer a;
    a.is = is;
    Keep(type, a);
    return is;
  }
  void RememberPlace(const std::type_info* type, std::ptrdiff_t target, std::ptrdiff_t from) {
    Answer a;
    a.is = 1;
    a.placed = true;
    a.target = target;
    a.from = from;
    Keep(type, a);
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    Answer answer;
  };
  void Keep(const std::type_info* type, const Answer& a) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = Put(type, a);
    lastType_ = type;
    last_ = &slot.answer;
  }
  // The slot that holds `type`, or the empty one where it would go (the table is never full).
  size_t SlotOf(const std::type_info* type) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
    while (slots_[i].type && slots_[i].type != type) i = (i + 1) & mask;
    return i;
  }
  Slot& Put(const std::type_info* type, const Answer& a) {
    Slot& slot = slots_[SlotOf(type)];
    if (!slot.type) ++count_;
    slot = {type, a};
    return slot;
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    bits_ = old.empty() ? 4 : bits_ + 1;
    slots_.assign(size_t{1} << bits_, Slot{});
    count_ = 0;
    lastType_ = nullptr;
    for (const Slot& slot : old)
      if (slot.type) Put(slot.type, slot.answer);
  }

  std::vector<Slot> slots_;  // a power of two long, at most half full
  size_t count_ = 0;
  int bits_ = 0;
  mutable const std::type_info* lastType_ = nullptr;
  mutable const Answer* last_ = nullptr;
};

// One table per target and starting type: the places of a cast across depend on both.
template <class T, class From>
CastAnswers& CastAnswersOf() {
  static CastAnswers answers;
  return answers;
}

inline std::ptrdiff_t BytesFrom(const void* start, const void* p) {
  return reinterpret_cast<const char*>(p) - reinterpret_cast<const char*>(start);
}

}  // namespace detail

template <class T, class C>
T* ComponentCast(C* c) {
  static_assert(std::is_base_of_v<Component, C>, "ComponentCast starts from a component");
  if constexpr (std::is_base_of_v<T, C>) {
    return c;
  } else if constexpr (std::is_base_of_v<C, T> && std::is_polymorphic_v<T>) {
    if (!c) return nullptr;
    detail::CastAnswers& answers = detail::CastAnswersOf<T, C>();
    const std::type_info* type = &typeid(*c);
    int is = answers.Find(type).is;
    if (is < 0) is = answers.Remember(type, dynamic_cast<T*>(c) != nullptr);
    return is ? static_cast<T*>(c) : nullptr;
  } else if constexpr (std::is_polymorphic_v<T>) {
    if (!c) return nullptr;
    detail::CastAnswers& answers = detail::CastAnswersOf<T, C>();
    const std::type_info* type = &typeid(*c);
    const detail::CastAnswers::Answer& known = answers.Find(type);
    if (known.is == 0) return nullptr;
    char* whole = static_cast<char*>(dynamic_cast<void*>(c));
    if (known.placed && detail::BytesFrom(whole, c) == known.from)
      return std::launder(reinterpret_cast<T*>(whole + known.target));
    T* t = dynamic_cast<T*>(c);
    if (!t)
      answers.Remember(type, false);
    else if (!known.placed)
      answers.RememberPlace(type, detail::BytesFrom(whole, t), detail::BytesFrom(whole, c));
    return t;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace eng
