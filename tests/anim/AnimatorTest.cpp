#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
namespace {

// A clip that holds the child "arm" at one angle (and "leg" when asked) for `length` seconds.
std::shared_ptr<AnimationClip> Hold(float armDeg, float length, bool loop = true, float legDeg = NAN) {
  auto c = std::make_shared<AnimationClip>();
  c->length = length;
  c->loop = loop;
  c->SetCurve("arm", AnimProperty::RotationZ, AnimationCurve::Constant(0, length, armDeg));
  if (!std::isnan(legDeg)) c->SetCurve("leg", AnimProperty::RotationZ, AnimationCurve::Constant(0, length, legDeg));
  return c;
}

float Angle(Transform* t) {
  float z = Z(t->localRotation());
  return z > 180 ? z - 360 : z;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = &CreateObject("stickman");
    arm = &CreateObject("arm", &root->transform()).transform();
    leg = &CreateObject("leg", &root->transform()).transform();
    anim = &root->AddComponent<Animator>();
  }
  Engine engine;
  GameObject* root = nullptr;
  Transform* arm = nullptr;
  Transform* leg = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, CrossFadeWeightsRunOverAFractionOfTheTargetLength) {
  anim->AddState("idle", Hold(0, 1));
  anim->AddState("run", Hold(90, 2));
  anim->Play("idle");
  anim->Advance(0.1f);
  EXPECT_NEAR(Angle(arm), 0, 1e-3);
  anim->CrossFade("run", 0.5f);  // half of run's 2 s: one second
  // The current state is the target from the start; the weight grows linearly.
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("run"));
  const float expected[][2] = {{0.25f, 22.5f}, {0.25f, 45}, {0.25f, 67.5f}, {0.25f, 90}, {0.25f, 90}};
  for (auto [dt, deg] : expected) {
    anim->Advance(dt);
    EXPECT_NEAR(Angle(arm), deg, 0.01) << "at weight " << anim->GetTransitionWeight();
  }
  EXPECT_FALSE(anim->IsInTransition());
  auto info = anim->GetCurrentAnimatorStateInfo();
  EXPECT_NEAR(info.length, 2, 1e-6);
  EXPECT_NEAR(info.normalizedTime, 1.25f / 2, 1e-4);
  // Zero length switches at once; Play switches at once.
  anim->CrossFade("idle", 0);
  EXPECT_NEAR(Angle(arm), 0, 1e-3);
  anim->Play("run", 0, 0.5f);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-5);
  EXPECT_NEAR(Angle(arm), 90, 1e-3);
}

TEST_F(AnimatorTest, EventsFireOncePerPassAndReachTheObject) {
  auto clip = Hold(0, 1, true);
  clip->AddEvent(0.5f, "Step", "left");
  clip->AddEvent(0.f, "Begin");
  std::vector<std::string> got;
  auto& listener = root->AddComponent<Animator>();  // any component can take the message
  listener.RegisterMessage("Step", [&](const std::string& a) { got.push_back("Step:" + a); });
  listener.RegisterMessage("Begin", [&](const std::string&) { got.push_back("Begin"); });
  anim->AddState("walk", clip);
  anim->Play("walk");
  for (int i = 0; i < 30; ++i) anim->Advance(0.1f);  // three passes in small steps
  EXPECT_EQ(got, (std::vector<std::string>{"Begin", "Step:left", "Begin", "Step:left", "Begin", "Step:left"}));
  // One big step across two passes fires each event twice, no more.
  got.clear();
  anim->Advance(2.0f);
  EXPECT_EQ(std::count(got.begin(), got.end(), "Step:left"), 2);
  // A clip that does not loop fires its end event once and then holds.
  auto once = Hold(0, 1, false);
  once->AddEvent(1.f, "Done");
  int done = 0;
  listener.RegisterMessage("Done", [&](const std::string&) { ++done; });
  anim->AddState("fall", once);
  anim->Play("fall");
  for (int i = 0; i < 30; ++i) anim->Advance(0.1f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 1.f);
}

TEST_F(AnimatorTest, UpperLayerOverridesWhereItHasCurvesByItsWeight) {
  anim->AddState("run", Hold(10, 1, true, 20), 1, 0);
  auto wave = std::make_shared<AnimationClip>();
  wave->length = 1;
  wave->loop = true;
  wave->SetCurve("arm", AnimProperty::RotationZ, AnimationCurve::Constant(0, 1, 80));
  anim->AddState("wave", wave, 1, 1);
  anim->Play("run", 0);
  anim->Play("wave", 1);
  anim->SetLayerWeight(1, 1);
  anim->Advance(0.1f);
  EXPECT_NEAR(Angle(arm), 80, 1e-3);  // overridden
  EXPECT_NEAR(Angle(leg), 20, 1e-3);  // layer 1 has no leg curve: the base shows
  anim->SetLayerWeight(1, 0.5f);
  anim->Advance(0.1f);
  EXPECT_NEAR(Angle(arm), 45, 1e-3);
  anim->SetLayerWeight(1, 0);
  anim->Advance(0.1f);
  EXPECT_NEAR(Angle(arm), 10, 1e-3);
}

TEST_F(AnimatorTest, SpeedsParametersPositionsAlphaAndEnabling) {
  auto clip = std::make_shared<AnimationClip>();
  clip->length = 2;
  clip->SetCurve("arm", AnimProperty::PositionX, AnimationCurve::Linear(0, 0, 2, 4));
  clip->SetCurve("leg", AnimProperty::Alpha, AnimationCurve::Linear(0, 1, 2, 0));
  auto& sprite = leg->gameObject().AddComponent<SpriteRenderer>();
  anim->AddState("slide", clip, 2, 0, "mult");
  anim->SetFloat("mult", 0.5f);
  EXPECT_FLOAT_EQ(anim->GetFloat("mult"), 0.5f);
  EXPECT_FLOAT_EQ(anim->GetFloat("absent"), 0.f);
  anim->speed = 2;
  anim->Play("slide");
  anim->Advance(0.5f);  // 0.5 x state 2 x parameter 0.5 x animator 2 = 1 s of clip
  EXPECT_NEAR(arm->localPosition().x, 2, 1e-4);
  EXPECT_NEAR(sprite.color.a, 0.5f, 1e-4);
  // Disabled: the engine's frames leave the pose alone.
  anim->SetEnabled(false);
  engine.RunFrames(10);
  EXPECT_NEAR(arm->localPosition().x, 2, 1e-4);
  anim->SetEnabled(true);
  engine.RunFrames(6);  // 0.1 s of game time: 0.2 s of clip
  EXPECT_NEAR(arm->localPosition().x, 2.4f, 0.02);
  // Unknown states change nothing.
  anim->Play("nope");
  anim->CrossFade("nope", 0.2f);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo().IsName("slide"));
}

// The animator keeps its nodes and curves while the same states play: what changes under it
// meanwhile must still be followed.
TEST_F(AnimatorTest, NodesAndClipsThatChangeWhileAStatePlaysAreFollowed) {
  auto clip = Hold(30, 1, true, 40);
  clip->SetCurve("tail", AnimProperty::RotationZ, AnimationCurve::Constant(0, 1, 50));
  anim->AddState("wag", clip);
  anim->Play("wag");
  anim->Advance(0.1f);
  EXPECT_NEAR(Angle(arm), 30, 1e-3);
  // A node made after the state started is animated from then on.
  Transform* tail = &CreateObject("tail", &root->transform()).transform();
  anim->Advance(0.1f);
  EXPECT_NEAR(Angle(tail), 50, 1e-3);
  // A node that goes is looked for again: its successor under the same name is animated.
  Engine::Get().DestroyImmediate(&leg->gameObject());
  anim->Advance(0.1f);
  Transform* newLeg = &CreateObject("leg", &root->transform()).transform();
  anim->Advance(0.1f);
  EXPECT_NEAR(Angle(newLeg), 40, 1e-3);
  // A curve added to the playing clip, and a state given a new clip, take effect at once.
  clip->SetCurve("arm", AnimProperty::PositionX, AnimationCurve::Constant(0, 1, 2));
  anim->Advance(0.1f);
  EXPECT_NEAR(arm->localPosition().x, 2, 1e-4);
  anim->AddState("wag", Hold(-20, 1));
  anim->Advance(0.1f);
  EXPECT_NEAR(Angle(arm), -20, 1e-3);
  // The tail, no longer animated, keeps its last pose; the arm's position is left as it was.
  EXPECT_NEAR(Angle(tail), 50, 1e-3);
  EXPECT_NEAR(arm->localPosition().x, 2, 1e-4);
}

}  // namespace
}  // namespace eng
