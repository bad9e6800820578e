#pragma once
// Weak handles to scene objects and components. A Ref reads as empty once its target has been
// destroyed (at the end of the frame in which Destroy was asked), so "if it still exists" is
// `if (ref)`. Refs are cheap to copy and safe to keep across frames; raw pointers are not.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace eng {

namespace detail {
struct LifeToken {
  bool alive = true;
};
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : ptr_(p) {   // NOLINT: refs are made from live objects implicitly
    if (p) token_ = p->lifeToken();
  }
  Ref(T& p) : Ref(&p) {}  // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : ptr_(o.unsafe_ptr()), token_(o.unsafe_token()) {}  // NOLINT

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { ptr_ = nullptr; token_.reset(); }

  // The other type, when the target is one (a checked cast).
  template <class U>
  Ref<U> As() const {
    T* p = get();
    if (!p) return {};
    if (auto* u = dynamic_cast<U*>(p)) return Ref<U>(u);
    return {};
  }

  template <class U>
  bool operator==(const Ref<U>& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  // For conversions between Ref types only.
  T* unsafe_ptr() const { return ptr_; }
  const std::shared_ptr<detail::LifeToken>& unsafe_token() const { return token_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::LifeToken> token_;
};

}  // namespace eng
