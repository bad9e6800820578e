/*
 * Plays clips on stacked layers and writes the blended result to the animated object and the nodes
 * below it. Switch and CrossFade set what a layer plays; Advance moves the times, fires events and
 * then calls Apply, which blends the layers from 0 upwards into one value per property. Apply
 * looks up nodes and curves through Bind only when the signatures in bound_ no longer match the
 * layers, so bound_, bindings_ and curves_ have to change together. rest_ keeps the value a
 * property had when first bound, the starting point for each blend.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

void Animator::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, float stateSpeed, int layer,
                        std::string speedParameter) {
  if (layer < 0) return;
  // Layers come into being on demand: a state on layer 2 of an empty animator creates layers 0 to
  // 2.
  if (static_cast<int>(layers_.size()) <= layer) layers_.resize(layer + 1);
  Layer& l = layers_[layer];
  State s{name, std::move(clip), stateSpeed, std::move(speedParameter)};
  // A state of the same name is replaced in its slot, so the indexes held by the current and
  // previous states stay valid.
  if (int i = FindState(l, name); i >= 0) l.states[i] = std::move(s);
  else l.states.push_back(std::move(s));
}

bool Animator::HasState(const std::string& name, int layer) const {
  return layer >= 0 && layer < layerCount() && FindState(layers_[layer], name) >= 0;
}

int Animator::FindState(const Layer& l, const std::string& name) const {
  for (size_t i = 0; i < l.states.size(); ++i)
    if (l.states[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer 0 is the base the others blend onto. Its weight cannot be set and reads as 1.
  if (layer > 0 && layer < layerCount()) layers_[layer].weight = mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer == 0) return 1;
  return layer > 0 && layer < layerCount() ? layers_[layer].weight : 0;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

float Animator::StateSpeed(const State& s) const {
  float v = s.speed * speed;
  // A parameter that was not set reads as 0, which holds the state still. A state speed of 2, an
  // animator speed of 0.5 and a parameter of 3 give 3.
  if (!s.speedParameter.empty()) v *= GetFloat(s.speedParameter);
  return v;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (Switch(state, layer, normalizedTime)) Apply();
}

void Animator::PlayAtNextUpdate(const std::string& state, int layer, float normalizedTime) {
  // Nothing is written to the nodes until the next Apply. When that comes from Update, time has
  // moved on first, so the first pose shown is one step past normalizedTime.
  Switch(state, layer, normalizedTime);
}

bool Animator::Switch(const std::string& state, int layer, float normalizedTime) {
  const int i = layer < 0 || layer >= layerCount() ? -1 : FindState(layers_[layer], state);
  if (i < 0) {
    LogWarning("Animator on ", gameObject().name(), ": no state '", state, "' on layer ", layer);
    return false;
  }
  Layer& l = layers_[layer];
  const float len = l.states[i].clip ? l.states[i].clip->Length() : 0;
  // kKeepTime lets a state that is already current run on from where it is, while a different
  // state starts at 0. Any other value is a fraction of the clip: 0.25 of a 2 second clip starts
  // at 0.5 seconds.
  if (normalizedTime == kKeepTime) {
    if (l.current.state != i) l.current = {i, 0};
  } else {
    l.current = {i, normalizedTime * len};
  }
  l.fading = false;
  l.previous = {};
  return true;
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, int layer, float normalizedTime) {
  if (layer < 0 || layer >= layerCount() || FindState(layers_[layer], state) < 0) {
    LogWarning("Animator on ", gameObject().name(), ": no state '", state, "' on layer ", layer);
    return;
  }
  Layer& l = layers_[layer];
  const int i = FindState(l, state);
  // Asking again for the state that already plays changes nothing, so a caller may repeat the
  // request without restarting the clip.
  if (l.current.state == i && !l.fading) return;
  const float len = l.states[i].clip ? l.states[i].clip->Length() : 0;
  // The fade is measured in lengths of the clip fading in: 0.25 with a 2 second clip lasts 0.5
  // seconds. With no duration, or no state to fade from, the switch is immediate.
  const float duration = std::max(normalizedDuration, 0.f) * len;
  if (duration <= 0 || l.current.state < 0) {
    Play(state, layer, normalizedTime);
    return;
  }
  // A fade interrupted by another keeps the state that was fading in as the one fading out.
  l.previous = l.current;
  l.current = {i, normalizedTime * len};
  l.fading = true;
  l.fadeDuration = duration;
  l.fadeElapsed = 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer < 0 || layer >= layerCount()) return info;
  const Layer& l = layers_[layer];
  if (l.current.state < 0) return info;
  const State& s = l.states[l.current.state];
  info.name = s.name;
  info.length = s.clip ? s.clip->Length() : 0;
  info.loop = s.clip && s.clip->loop;
  info.speed = StateSpeed(s);
  // A looping state counts its passes, so 5 seconds into a 2 second clip gives 2.5; a state that
  // does not loop is held at 1 below.
  info.normalizedTime = info.length > 0 ? l.current.time / info.length : 0;
  if (!info.loop && info.normalizedTime > 1) info.normalizedTime = 1;
  return info;
}

bool Animator::IsInTransition(int layer) const { return layer >= 0 && layer < layerCount() && layers_[layer].fading; }

float Animator::GetTransitionWeight(int layer) const {
  if (!IsInTransition(layer)) return 1;
  const Layer& l = layers_[layer];
  // fadeDuration is above zero while fading, because CrossFade turns a zero duration into Play.
  return mathf::Clamp01(l.fadeElapsed / l.fadeDuration);
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  // Events whose time lies in [from, to) of each pass; a clip that does not loop also fires
  // the events at its very end once when it gets there.
  if (clip.events.empty() || to <= from) return;
  const float len = clip.Length();
  std::vector<const AnimationEvent*> due;
  if (!clip.loop || len <= 0) {
    for (const auto& e : clip.events)
      if ((e.time >= from && e.time < to) || (e.time >= len && from < len && to >= len)) due.push_back(&e);
  } else {
    // The times are not wrapped, so one step can cover several passes. With a length of 2, a step
    // from 1.9 to 4.1 fires an event at time 0 twice, at 2 and at 4.
    const double passFirst = std::floor(from / len), passLast = std::floor(to / len);
    // No further pass is begun once 10000 events are due, which bounds the work when a long step
    // meets a very short clip.
    for (double k = passFirst; k <= passLast && due.size() < 10000; k += 1) {
      for (const auto& e : clip.events) {
        if (e.time >= len) continue;  // the end of a loop is the start of the next pass
        const double at = k * len + e.time;
        if (at >= from && at < to) due.push_back(&e);
      }
    }
  }
  GameObject& target = gameObject();
  for (const AnimationEvent* e : due) target.SendMessage(e->functionName, e->argument);
}

void Animator::AdvancePlaying(Playing& p, const Layer& l, float dt, bool fireEvents) {
  if (p.state < 0) return;
  const State& s = l.states[p.state];
  const float from = p.time;
  p.time += dt * StateSpeed(s);
  // Playing backwards or standing still fires no events.
  if (fireEvents && s.clip && p.time > from) {
    auto clip = s.clip;  // a handler may replace the state
    FireEvents(*clip, from, p.time);
  }
}

void Animator::Advance(float seconds) {
  for (size_t li = 0; li < layers_.size(); ++li) {
    // The layer is looked up anew on each pass, because an event handler run for an earlier layer
    // may have added layers and moved the vector's contents.
    Layer& l = layers_[li];
    if (l.current.state < 0) continue;
    if (l.fading) {
      // The state fading out keeps moving but fires no events; only the current state does.
      AdvancePlaying(l.previous, l, seconds, false);
      // The fade follows the animator's speed and not the states' own. Its absolute value lets a
      // fade finish during backward play, and a speed of 0 holds it.
      l.fadeElapsed += seconds * std::fabs(speed);
      if (l.fadeElapsed >= l.fadeDuration) {
        l.fading = false;
        l.previous = {};
      }
    }
    AdvancePlaying(layers_[li].current, layers_[li], seconds, true);
  }
  // Applied once after all layers have moved, so a state changed by an event handler is already
  // part of this pose.
  Apply();
}

void Animator::Update() { Advance(Time::deltaTime()); }

namespace {

Transform* Node(GameObject& root, const std::string& path) {
  return path.empty() ? &root.transform() : root.transform().Find(path);
}

int CurveIndex(const AnimationClip* clip, const std::string& path, AnimProperty property) {
  if (!clip) return -1;
  for (size_t i = 0; i < clip->curves.size(); ++i)
    if (clip->curves[i].path == path && clip->curves[i].property == property) return static_cast<int>(i);
  return -1;
}

}  // namespace

float Animator::ReadValue(const Key& k, Transform* t) {
  if (!t) return 0;
  switch (k.property) {
    case AnimProperty::RotationZ: {
      float z = Z(t->localRotation());
      // Angles above 180 become negative, so 270 is read as -90.
      return z > 180 ? z - 360 : z;
    }
    case AnimProperty::PositionX: return t->localPosition().x;
    case AnimProperty::PositionY: return t->localPosition().y;
    case AnimProperty::ScaleX: return t->localScale().x;
    case AnimProperty::ScaleY: return t->localScale().y;
    case AnimProperty::Alpha: {
      auto* sr = t->gameObject().GetComponent<SpriteRenderer>();
      // A node without a sprite reads as opaque, and WriteValue leaves it alone.
      return sr ? sr->color.a : 1.f;
    }
  }
  return 0;
}

void Animator::WriteValue(const Key& k, Transform* t, float v) {
  if (!t) return;
  switch (k.property) {
    case AnimProperty::RotationZ: t->SetLocalRotation(Rz(v)); break;
    case AnimProperty::PositionX: { Vec3 p = t->localPosition(); p.x = v; t->SetLocalPosition(p); break; }
    case AnimProperty::PositionY: { Vec3 p = t->localPosition(); p.y = v; t->SetLocalPosition(p); break; }
    case AnimProperty::ScaleX: { Vec3 s = t->localScale(); s.x = v; t->SetLocalScale(s); break; }
    case AnimProperty::ScaleY: { Vec3 s = t->localScale(); s.y = v; t->SetLocalScale(s); break; }
    case AnimProperty::Alpha:
      if (auto* sr = t->gameObject().GetComponent<SpriteRenderer>()) sr->color.a = v;
      break;
  }
}

float Animator::Rest(const Key& k, Transform* node) {
  // The value is read once per property and kept, so a later Bind does not take an animated value
  // for the resting one.
  auto it = rest_.find(k);
  if (it != rest_.end()) return it->second;
  float v = ReadValue(k, node);
  rest_[k] = v;
  return v;
}

Transform* Animator::NodeOf(Binding& b) {
  // A node missing when the bindings were made (or gone since) is looked for again.
  if (Transform* t = b.node.get()) return t;
  Transform* t = Node(gameObject(), b.key.path);
  b.node = t;
  return t;
}

Animator::PlayingSignature Animator::SignatureOf(const Layer& l) const {
  PlayingSignature sig;
  sig.current = l.current.state;
  sig.previous = l.previous.state;
  // The clip pointer and curve count reveal a clip replaced under the same state index or a curve
  // added to it. Either could make the stored curve indexes wrong.
  if (sig.current >= 0 && (sig.currentClip = l.states[sig.current].clip.get())) sig.currentCurves = sig.currentClip->curves.size();
  if (sig.previous >= 0 && (sig.previousClip = l.states[sig.previous].clip.get())) sig.previousCurves = sig.previousClip->curves.size();
  return sig;
}

void Animator::Bind() {
  // The set merges a property animated by several clips into one binding. A property that no
  // playing clip animates gets no binding and keeps the value last written.
  std::set<Key> keys;
  for (const PlayingSignature& sig : bound_)
    for (const AnimationClip* clip : {sig.currentClip, sig.previousClip})
      if (clip)
        for (const auto& b : clip->curves) keys.insert({b.path, b.property});
  const size_t layers = layers_.size();
  bindings_.clear();
  bindings_.reserve(keys.size());
  // Each binding has a pair of indexes per layer, current then previous, with -1 for no curve.
  // With 2 layers, binding 3 on layer 1 uses entries 14 and 15.
  curves_.assign(keys.size() * layers * 2, -1);
  for (const Key& k : keys) {
    Binding b{k, {}, 0};
    Transform* node = NodeOf(b);
    b.rest = Rest(k, node);
    // Taken before the push_back below, while the size is still this binding's own index.
    const size_t at = bindings_.size() * layers * 2;
    for (size_t li = 0; li < layers; ++li) {
      curves_[at + li * 2] = CurveIndex(bound_[li].currentClip, k.path, k.property);
      curves_[at + li * 2 + 1] = CurveIndex(bound_[li].previousClip, k.path, k.property);
    }
    bindings_.push_back(std::move(b));
  }
}

void Animator::Apply() {
  bool same = bound_.size() == layers_.size();
  for (size_t li = 0; same && li < layers_.size(); ++li) same = bound_[li] == SignatureOf(layers_[li]);
  if (!same) {
    bound_.resize(layers_.size());
    for (size_t li = 0; li < layers_.size(); ++li) bound_[li] = SignatureOf(layers_[li]);
    Bind();
  }
  auto blend = [](AnimProperty prop, float a, float b, float w) {
    return prop == AnimProperty::RotationZ ? mathf::LerpAngle(a, b, w) : mathf::Lerp(a, b, w);
  };
  const size_t layers = layers_.size();
  for (size_t bi = 0; bi < bindings_.size(); ++bi) {
    Binding& bound = bindings_[bi];
    float value = bound.rest;
    for (size_t li = 0; li < layers; ++li) {
      const Layer& l = layers_[li];
      const PlayingSignature& sig = bound_[li];
      auto sample = [&](const AnimationClip* clip, int curve, float time, float fallback, bool& hit) {
        hit = curve >= 0;
        return hit ? clip->curves[static_cast<size_t>(curve)].curve.Evaluate(clip->ClipTime(time)) : fallback;
      };
      const int* curve = &curves_[(bi * layers + li) * 2];
      bool hitCur = false, hitPrev = false;
      // A clip without a curve for this property falls back to the value from the layers beneath.
      // Fading from an alpha of 0.2 to a clip without alpha, over a rest of 1, gives 0.6 halfway.
      float cur = sample(sig.currentClip, curve[0], l.current.time, value, hitCur);
      float layerValue = cur;
      if (l.fading) {
        float prev = sample(sig.previousClip, curve[1], l.previous.time, value, hitPrev);
        layerValue = blend(bound.key.property, prev, cur, mathf::Clamp01(l.fadeElapsed / l.fadeDuration));
      }
      // A layer with no curve for the property leaves the value beneath it untouched, whatever its
      // weight.
      if (!hitCur && !hitPrev) continue;
      // Layer 0 replaces the resting value outright; higher layers blend by weight. A value of 10
      // under a layer value of 20 with weight 0.25 gives 12.5.
      value = li == 0 ? layerValue : blend(bound.key.property, value, layerValue, l.weight);
    }
    WriteValue(bound.key, NodeOf(bound), value);
  }
}

}  // namespace eng
