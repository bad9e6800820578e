#pragma once
// Ordered subscriber lists. Subscribers run in subscription order; one removed or added during a
// call does not break the iteration (an added one runs from the next call on).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Subscribe(Handler h) {
    auto e = std::make_shared<Entry>(Entry{nextId_++, std::move(h), true});
    entries_.push_back(e);
    return e->id;
  }
  SubscriptionId operator+=(Handler h) { return Subscribe(std::move(h)); }
  void Unsubscribe(SubscriptionId id) {
    for (auto& e : entries_)
      if (e->id == id) e->live = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](auto& e) { return e->id == id; }),
                   entries_.end());
  }
  void Clear() {
    for (auto& e : entries_) e->live = false;
    entries_.clear();
  }
  // The subscribers of the moment are held for the call, so that one removed (or the event
  // itself gone) on the way still finishes. Most events have a subscriber or two: those are held
  // on the stack.
  void Invoke(Args... args) const {
    const size_t n = entries_.size();
    if (n == 0) return;
    if (n <= kHeldInPlace) {
      std::shared_ptr<Entry> held[kHeldInPlace];
      for (size_t i = 0; i < n; ++i) held[i] = entries_[i];
      for (size_t i = 0; i < n; ++i)
        if (held[i]->live && held[i]->handler) held[i]->handler(args...);
      return;
    }
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (e->live && e->handler) e->handler(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }
  size_t count() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  static constexpr size_t kHeldInPlace = 4;
  struct Entry {
    SubscriptionId id;
    Handler handler;
    bool live;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  SubscriptionId nextId_ = 1;
};

}  // namespace eng
