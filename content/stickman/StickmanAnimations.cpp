/*
 * Defines the character's four animation states in code, as turns away from the rest pose in the
 * limb table. MakeClip adds each turn to the limb's rest angle and addresses the curve by the
 * bone's path, so the bone hierarchy must use the same names and parents as the table. The turns
 * of "stunt_stretch_0" repeat those of the tuning's pose with that name; change both together to
 * keep clip and pose alike.
 */
#include "content/stickman/StickmanAnimations.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/stickman/StickmanTuning.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace sh {

namespace tuning = stickman_tuning;

namespace {

// Looks a limb up by name. An unknown name gives the table's first entry, the head, rather than an
// error.
const tuning::LimbShape& Find(const char* name) {
  for (const auto& l : tuning::Limbs())
    if (std::strcmp(l.name, name) == 0) return l;
  return tuning::Limbs().front();
}

// The bone's path below the animated model ("spine0/spine1/spine2/head").
std::string PathOf(const tuning::LimbShape& l) {
  // Climbs by recursion to the limb with an empty parent: "rarm2" becomes
  // "spine0/spine1/spine2/rarm1/rarm2".
  return *l.parent ? PathOf(Find(l.parent)) + "/" + l.name : std::string(l.name);
}

// The table holds world angles but the curves turn bones relative to their parents, so the
// parent's angle is taken off. The foot "rleg3" stands at 180 under a shin at 90, which gives 90.
float RestLocal(const tuning::LimbShape& l) { return *l.parent ? l.worldAngle - Find(l.parent).worldAngle : l.worldAngle; }

// Keys: for each limb, (time, turn from rest in degrees).
using Track = std::vector<std::pair<float, float>>;

// Makes a clip with a curve for each limb but the root, whether or not `tracks` mentions it. That
// way a state also brings back to rest the limbs another state had turned.
std::shared_ptr<eng::AnimationClip> MakeClip(const std::string& name, bool loop, float length,
                                             const std::map<std::string, Track>& tracks) {
  auto clip = std::make_shared<eng::AnimationClip>();
  clip->name = name;
  clip->loop = loop;
  clip->length = length;
  for (const auto& l : tuning::Limbs()) {
    if (!*l.parent) continue;  // the pelvis keeps its rest turn (the joint rules read it)
    std::vector<eng::Keyframe> keys;
    auto it = tracks.find(l.name);
    if (it == tracks.end()) {
      // Limbs without a track hold their rest angle for the whole clip.
      keys = {{0, RestLocal(l)}, {length, RestLocal(l)}};
    } else {
      // "rarm2" rests at 105 - 90 = 15, so a turn of 60 is keyed as 75.
      for (auto [t, turn] : it->second) keys.push_back({t, RestLocal(l) + turn});
    }
    clip->SetCurve(PathOf(l), eng::AnimProperty::RotationZ, eng::AnimationCurve(keys));
  }
  return clip;
}

// A pose held for the clip's length, from the tuning's turn lists.
Track Hold(float turn, float length) { return {{0, turn}, {length, turn}}; }

}  // namespace

void AddStickmanAnimator(eng::GameObject& animationModel) {
  auto& animator = animationModel.AddComponent<eng::Animator>();

  // The first and last keys match, so the loop closes without a jump. The head turns against
  // spine2 by the same 2 degrees and so stays level while the chest sways.
  animator.AddState("standing_idle",
                    MakeClip("standing_idle", true, 2.f,
                             {{"spine2", {{0, 0}, {1, 2}, {2, 0}}},
                              {"head", {{0, 0}, {1, -2}, {2, 0}}},
                              {"rarm1", {{0, 0}, {1, 3}, {2, 0}}},
                              {"larm1", {{0, 0}, {1, -3}, {2, 0}}}}));

  // The left limbs repeat the right ones half a cycle, 0.3 s, later. Each arm swings against the
  // leg on its own side: at time 0 the right thigh is 40 forward and the right arm 40 back.
  // Changing the length means moving the keys as well.
  animator.AddState("run",
                    MakeClip("run", true, 0.6f,
                             {{"rleg1", {{0, 40}, {0.3f, -25}, {0.6f, 40}}},
                              {"rleg2", {{0, -20}, {0.15f, -90}, {0.3f, -10}, {0.6f, -20}}},
                              {"lleg1", {{0, -25}, {0.3f, 40}, {0.6f, -25}}},
                              {"lleg2", {{0, -10}, {0.3f, -20}, {0.45f, -90}, {0.6f, -10}}},
                              {"rarm1", {{0, -40}, {0.3f, 45}, {0.6f, -40}}},
                              {"rarm2", {{0, 60}, {0.3f, 60}, {0.6f, 60}}},
                              {"larm1", {{0, 45}, {0.3f, -40}, {0.6f, 45}}},
                              {"larm2", {{0, 60}, {0.3f, 60}, {0.6f, 60}}},
                              {"spine1", Hold(-8, 0.6f)}}),
                    1.f, 0, "RunSpeed");

  // Crouch, then spring up at 0.45 s, when the take-off hook launches the ragdoll.
  auto jump = MakeClip("jump_from_position_blend", false, 0.7f,
                       {{"rleg1", {{0, 0}, {0.4f, 80}, {0.5f, 0}, {0.7f, 0}}},
                        {"lleg1", {{0, 0}, {0.4f, 80}, {0.5f, 0}, {0.7f, 0}}},
                        {"rleg2", {{0, 0}, {0.4f, -110}, {0.5f, 0}, {0.7f, 0}}},
                        {"lleg2", {{0, 0}, {0.4f, -110}, {0.5f, 0}, {0.7f, 0}}},
                        {"rleg3", {{0, 0}, {0.4f, 30}, {0.5f, -30}, {0.7f, -30}}},
                        {"lleg3", {{0, 0}, {0.4f, 30}, {0.5f, -30}, {0.7f, -30}}},
                        {"spine1", {{0, 0}, {0.4f, 20}, {0.5f, -5}, {0.7f, -5}}},
                        {"rarm1", {{0, 0}, {0.4f, -40}, {0.5f, 160}, {0.7f, 160}}},
                        {"larm1", {{0, 0}, {0.4f, -40}, {0.5f, 150}, {0.7f, 150}}}});
  // Falls between the deepest crouch at 0.4 s and the full stretch at 0.5 s, while the legs are
  // pushing off. Moving those keys means moving this event.
  jump->AddEvent(0.45f, "JumpCallback");
  // Kept just inside the 0.7 s length so that it comes before the clip ends.
  jump->AddEvent(0.69f, "JumpFinalAnimationEvent");
  animator.AddState("jump_from_position_blend", jump);

  // Flying: arms over the head, body arched, long legs with pointed feet.
  animator.AddState("stunt_stretch_0",
                    MakeClip("stunt_stretch_0", false, 0.5f,
                             {{"spine1", Hold(-6, 0.5f)}, {"spine2", Hold(-6, 0.5f)}, {"head", Hold(-12, 0.5f)},
                              {"rarm1", Hold(165, 0.5f)}, {"rarm2", Hold(-10, 0.5f)}, {"larm1", Hold(150, 0.5f)},
                              {"larm2", Hold(-5, 0.5f)}, {"rleg1", Hold(-12, 0.5f)}, {"rleg2", Hold(-5, 0.5f)},
                              {"rleg3", Hold(-25, 0.5f)}, {"lleg1", Hold(12, 0.5f)}, {"lleg2", Hold(-25, 0.5f)},
                              {"lleg3", Hold(-25, 0.5f)}}));
}

}  // namespace sh
