#pragma once
// The animation state machine of one object: named states (a clip and a speed) on layers,
// switched at once (Play) or blended (CrossFade), float parameters and a global speed.
//
// Order in a frame: an enabled animator advances and applies its pose in its own per-frame call
// (Update, in creation order with the other components). Every after-frame call (LateUpdate) and
// the rendering of the frame see this frame's pose; clip events are sent during that Update.
// A disabled animator holds the pose it last applied.
//
// Layers: layer 0 is the base; a higher layer, where its states have curves, replaces the lower
// layers' value by its weight (weight 1 overrides, 0.5 goes half way). Layer 0's weight is 1.
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0;  // passes so far: 0.5 is half way through the first, 1.25 in the second
  float length = 0;          // seconds of one pass of the clip
  float speed = 1;
  bool loop = false;
  bool IsName(const std::string& n) const { return n == name; }
};

class Animator : public Component {
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  float speed = 1;

  // States. `speedParameter` (optional) names a float parameter that multiplies the speed.
  void AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, float stateSpeed = 1, int layer = 0,
                std::string speedParameter = {});
  bool HasState(const std::string& name, int layer = 0) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Switches at once. With kKeepTime a state that is already current keeps its time, another
  // one starts from its beginning. Unknown states are ignored with a warning.
  void Play(const std::string& state, int layer = 0, float normalizedTime = kKeepTime);
  // Switches the same way without posing the nodes now: they take the state's pose at the
  // animator's next update. For an enabled animator whose update comes before anything reads its
  // nodes, such as that of an effect summoned during a physics step (the frame's per-frame calls
  // follow its steps): the pose Play writes at once would be written over before it is drawn.
  void PlayAtNextUpdate(const std::string& state, int layer = 0, float normalizedTime = kKeepTime);
  // Blends from what plays now to `state` over `normalizedDuration` x the state's length;
  // zero is an immediate switch. A cross-fade to the current state (not fading) does nothing.
  void CrossFade(const std::string& state, float normalizedDuration, int layer = 0, float normalizedTime = 0);

  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // Weight of the state being faded in (1 when no fade runs).
  float GetTransitionWeight(int layer = 0) const;

  // Advances by `seconds` of game time (times the speeds) and applies the pose.
  void Advance(float seconds);
  void Update() override;

 private:
  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    std::string speedParameter;
  };
  struct Playing {
    int state = -1;
    float time = 0;  // seconds since the state started, unwrapped
  };
  struct Layer {
    std::vector<State> states;
    float weight = 1;
    Playing current, previous;
    float fadeDuration = 0, fadeElapsed = 0;
    bool fading = false;
  };
  struct Key {
    std::string path;
    AnimProperty property;
    bool operator<(const Key& o) const { return path != o.path ? path < o.path : property < o.property; }
  };

  // What Apply works from while the same states play: every animated value in the order of its
  // key, its node, its rest value, and per layer the curve of the current and the previous state
  // (-1: none). Made again when a layer's playing states or their clips change.
  struct Binding {
    Key key;
    Ref<Transform> node;
    float rest = 0;
  };
  struct PlayingSignature {
    int current = -1, previous = -1;
    const AnimationClip* currentClip = nullptr;
    const AnimationClip* previousClip = nullptr;
    size_t currentCurves = 0, previousCurves = 0;
    bool operator==(const PlayingSignature&) const = default;
  };

  int FindState(const Layer& l, const std::string& name) const;
  bool Switch(const std::string& state, int layer, float normalizedTime);  // false: no such state
  float StateSpeed(const State& s) const;
  void AdvancePlaying(Playing& p, const Layer& l, float dt, bool fireEvents);
  void FireEvents(const AnimationClip& clip, float from, float to);
  float Rest(const Key& k, Transform* node);
  Transform* NodeOf(Binding& b);
  static float ReadValue(const Key& k, Transform* node);
  static void WriteValue(const Key& k, Transform* node, float v);
  PlayingSignature SignatureOf(const Layer& l) const;
  void Bind();
  void Apply();

  std::vector<Layer> layers_;
  std::map<std::string, float> floats_;
  std::map<Key, float> rest_;
  std::vector<PlayingSignature> bound_;  // per layer, what the bindings were made for
  std::vector<Binding> bindings_;
  std::vector<int> curves_;  // bindings_.size() x layers x 2 (current, previous)
};

}  // namespace eng
