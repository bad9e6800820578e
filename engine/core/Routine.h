#pragma once
// Resumable routines as C++20 coroutines. A routine is a function returning Routine that
// co_awaits one of the waits below. Starting it (Component::StartRoutine) runs its first step at
// once; later steps run after the frame's per-frame calls. Awaiting another Routine runs it nested
// and continues when it ends. A routine belongs to the component that started it.
//
// Write routines as member functions or free functions taking their inputs by value: a lambda
// coroutine's captures die with the lambda object.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace eng {

class Component;

namespace detail {

enum class WaitKind { None, Frames, GameTime, RealTime, Condition, EndOfFrame, FixedStep };

struct RoutineState {
  std::vector<coro::coroutine_handle<>> stack;  // innermost last
  WaitKind wait = WaitKind::None;
  int64_t frameMark = 0;  // frame count at which the wait was set
  int64_t frames = 0;     // for Frames: resume when frameCount >= frameMark + frames
  double until = 0;       // for time waits
  std::function<bool()> condition;
  bool conditionValue = true;  // WaitUntil resumes on true, WaitWhile on false
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;  // watched to stop with the owner
  bool finished = false;
  bool stopRequested = false;
  bool running = false;
  uint64_t id = 0;
  ~RoutineState();
  void DestroyFrames();
};

}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    coro::coroutine_handle<> parent;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle release() { Handle h = handle_; handle_ = {}; return h; }

  // co_await child: runs the child nested in the caller's routine.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() && { return NestedAwaiter{release()}; }

 private:
  Handle handle_;
};

// A handle to a started routine; empty once it has finished or been stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  void Stop();

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

namespace detail {
// Shared suspend logic of the waits: records the wait on the routine's state.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
  static RoutineState* StateOf(coro::coroutine_handle<Routine::promise_type> h) { return h.promise().state; }
};
}  // namespace detail

// Resume after n frames (n = 1: the next frame).
struct WaitFrames : detail::WaitBase {
  int64_t n;
  explicit WaitFrames(int64_t frames = 1) : n(frames) {}
  bool await_ready() const noexcept { return n <= 0; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
};
inline WaitFrames NextFrame() { return WaitFrames(1); }

// Resume in the first frame at which `seconds` of game time (slowed by the time scale) have
// passed; at the earliest the next frame.
struct WaitSeconds : detail::WaitBase {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
};

// The same in real time (ignores the time scale).
struct WaitRealSeconds : detail::WaitBase {
  float seconds;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
};

// Resume in the first frame (checked after the per-frame calls) at which the predicate holds.
struct WaitUntil : detail::WaitBase {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h);
};

struct WaitWhile : detail::WaitBase {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return !predicate || !predicate(); }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h);
};

// Resume after this frame's rendering.
struct WaitEndOfFrame : detail::WaitBase {
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
};

// Resume after the next physics step.
struct WaitFixedStep : detail::WaitBase {
  void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
};

// Runs every started routine at its phase of the frame. Owned by the Engine.
class RoutineScheduler {
 public:
  enum class Phase { Update, EndOfFrame, FixedStep };
  RoutineHandle Start(Routine routine, Component* owner);
  void Tick(Phase phase);
  void StopAllOf(const Component* owner);
  void StopAll();
  size_t count() const { return states_.size(); }

 private:
  void Resume(detail::RoutineState* s);
  // Frees finished and stopped routines; while a tick runs, that waits for its end (so that the
  // tick walks the list in place).
  void Collect();
  std::vector<std::shared_ptr<detail::RoutineState>> states_;
  uint64_t nextId_ = 1;
  int ticking_ = 0;
  bool collectPending_ = false;
};

}  // namespace eng
