/*
 * Runs coroutines in steps spread over frames. Start takes over a Routine's frame and runs its
 * first step; each wait's await_suspend then notes on the shared RoutineState what the routine
 * waits for, and Tick reads that at every phase and continues the innermost frame through Resume.
 * Stopping only sets a flag, and the frames are freed later, once the routine is not running.
 * Nested routines share their caller's state and are freed as they end.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace detail {

RoutineState::~RoutineState() { DestroyFrames(); }

void RoutineState::DestroyFrames() {
  // Innermost first: a parent frame owns nothing of its child's.
  while (!stack.empty()) {
    auto h = stack.back();
    // Popped before the frame is destroyed, so a re-entrant call from a local's destructor cannot
    // destroy it twice.
    stack.pop_back();
    h.destroy();
  }
}

}  // namespace detail

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  detail::RoutineState* s = p.state;
  if (p.parent) {
    // A nested routine ended: drop its frame and continue the caller.
    coro::coroutine_handle<> parent = p.parent;
    // Off the stack before it is destroyed, or DestroyFrames would free it again. parent was
    // copied out because p goes with the frame.
    if (s && !s->stack.empty() && s->stack.back() == h) s->stack.pop_back();
    h.destroy();
    return parent;
  }
  // The outermost frame stays on the stack, suspended, to be freed later; the no-op handle returns
  // control to Resume.
  if (s) s->finished = true;
  return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError("Routine stopped by an exception: ", e.what());
  } catch (...) {
    LogError("Routine stopped by an unknown exception");
  }
  // Tick skips the routine from now on, and Collect frees what is left of it.
  if (state) state->stopRequested = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

coro::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  detail::RoutineState* s = parent.promise().state;
  // The child records its waits on the caller's state and, being last on the stack, is the frame
  // Resume continues.
  child.promise().state = s;
  child.promise().parent = parent;
  if (s) s->stack.push_back(child);
  s->wait = detail::WaitKind::None;
  return child;  // the child's first step runs now
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->finished && !s->stopRequested;
}

// Only flags the routine: its frames, and with them the destructors of its locals, wait until the
// scheduler frees them.
void RoutineHandle::Stop() {
  if (auto s = state_.lock()) s->stopRequested = true;
  state_.reset();
}

static void SetWait(detail::RoutineState* s, detail::WaitKind kind) {
  s->wait = kind;
  s->frameMark = Time::frameCount();
}

void WaitFrames::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
  auto* s = StateOf(h);
  SetWait(s, detail::WaitKind::Frames);
  s->frames = n;
}

void WaitSeconds::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
  auto* s = StateOf(h);
  SetWait(s, detail::WaitKind::GameTime);
  s->until = Time::time() + seconds;
}

void WaitRealSeconds::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
  auto* s = StateOf(h);
  SetWait(s, detail::WaitKind::RealTime);
  s->until = Time::unscaledTime() + seconds;
}

// With an empty predicate this suspends and passes at the next Update tick, whereas WaitWhile with
// an empty one never suspends.
void WaitUntil::await_suspend(coro::coroutine_handle<Routine::promise_type> h) {
  auto* s = StateOf(h);
  SetWait(s, detail::WaitKind::Condition);
  s->condition = std::move(predicate);
  s->conditionValue = true;
}

void WaitWhile::await_suspend(coro::coroutine_handle<Routine::promise_type> h) {
  auto* s = StateOf(h);
  SetWait(s, detail::WaitKind::Condition);
  s->condition = std::move(predicate);
  s->conditionValue = false;
}

void WaitEndOfFrame::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
  SetWait(StateOf(h), detail::WaitKind::EndOfFrame);
}

void WaitFixedStep::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
  SetWait(StateOf(h), detail::WaitKind::FixedStep);
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
  if (!routine) return {};
  auto s = std::make_shared<detail::RoutineState>();
  s->owner = owner;
  if (owner) s->ownerToken = owner->lifeToken();
  s->id = nextId_++;
  Routine::Handle h = routine.release();
  h.promise().state = s.get();
  s->stack.push_back(h);
  states_.push_back(s);
  // Set before the first step: if that step leads to StopAllOf for this owner, the early return
  // there would otherwise miss this routine.
  if (owner) owner->startedRoutines_ = true;
  Resume(s.get());  // the first step runs inside the start
  RoutineHandle handle(s);
  // One that ended in its first step goes at once. Others that ended meanwhile (stopped by it)
  // go with the next tick's collection: going through every routine at each start cost more
  // than the routine itself when effects start theirs by the dozen.
  if ((s->finished || s->stopRequested) && !s->running && ticking_ == 0 && states_.back() == s) {
    // Only done while it is still last: its first step may have started others, which then sit
    // after it.
    states_.pop_back();
    s->DestroyFrames();
  }
  return handle;
}

void RoutineScheduler::Resume(detail::RoutineState* s) {
  // Tick has checked the flags, but the predicate it ran since may have stopped this routine. The
  // running test blocks a resume from within the routine's own step.
  if (s->finished || s->stopRequested || s->stack.empty() || s->running) return;
  s->running = true;
  s->wait = detail::WaitKind::None;
  s->condition = nullptr;
  coro::coroutine_handle<> top = s->stack.back();
  top.resume();
  s->running = false;
}

void RoutineScheduler::Tick(Phase phase) {
  // Routines started during the tick wait for the next one; none leaves the list before its end.
  const size_t n = states_.size();
  const int64_t frame = Time::frameCount();
  ++ticking_;
  // Walks by index, as a step that starts a routine may make states_ reallocate; s stays valid
  // because each state has its own heap allocation.
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineState* s = states_[i].get();
    if (s->finished || s->stopRequested || s->running) continue;
    if (s->ownerToken && !s->ownerToken->alive) { s->stopRequested = true; continue; }
    bool ready = false;
    switch (s->wait) {
      case detail::WaitKind::None: ready = phase == Phase::Update; break;
      // Set in frame 10 with n = 3, the wait ends in frame 13.
      case detail::WaitKind::Frames: ready = phase == Phase::Update && frame >= s->frameMark + s->frames; break;
      case detail::WaitKind::GameTime:
        // The frame test makes even a zero wait last until a later frame; 1e-9 lets a time short
        // by rounding count as reached.
        ready = phase == Phase::Update && frame > s->frameMark && Time::time() >= s->until - 1e-9;
        break;
      case detail::WaitKind::RealTime:
        ready = phase == Phase::Update && frame > s->frameMark && Time::unscaledTime() >= s->until - 1e-9;
        break;
      case detail::WaitKind::Condition:
        ready = phase == Phase::Update && (!s->condition || s->condition() == s->conditionValue);
        break;
      case detail::WaitKind::EndOfFrame: ready = phase == Phase::EndOfFrame; break;
      case detail::WaitKind::FixedStep: ready = phase == Phase::FixedStep; break;
    }
    if (ready) Resume(s);
  }
  --ticking_;
  Collect();
}

void RoutineScheduler::Collect() {
  if (ticking_ > 0) {
    collectPending_ = true;
    return;
  }
  collectPending_ = false;
  // Frames of finished or stopped routines are freed here, never while they run.
  for (auto& s : states_)
    if ((s->finished || s->stopRequested) && !s->running) s->DestroyFrames();
  states_.erase(std::remove_if(states_.begin(), states_.end(),
                               [](auto& s) { return (s->finished || s->stopRequested) && !s->running; }),
                states_.end());
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  // Most components never start a routine (this runs for every one destroyed or deactivated).
  if (owner && !owner->startedRoutines_) return;
  bool any = false;
  // A null owner gets this far and stops the routines that were started without one.
  for (auto& s : states_)
    if (s->owner == owner && !s->stopRequested) {
      s->stopRequested = true;
      any = true;
    }
  if (any) Collect();
}

void RoutineScheduler::StopAll() {
  // A routine calling this from its own step is flagged too, but runs on to its next suspension
  // and is freed after that.
  for (auto& s : states_) s->stopRequested = true;
  Collect();
}

}  // namespace eng
