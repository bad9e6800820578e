/*
 * Checks rotations, scalar helpers, damping and curves against values worked out by hand, mostly
 * within a small tolerance because the results are rounded floats. The tests share no state and
 * start no engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace eng;

TEST(Math, AngleAboutZIsInZeroTo360) {
  struct Case { float in, out; };
  for (Case c : {Case{0, 0}, Case{90, 90}, Case{-90, 270}, Case{370, 10}, Case{180, 180}, Case{-720, 0}})
    EXPECT_NEAR(Z(Rz(c.in)), c.out, 1e-3) << c.in;
  EXPECT_NEAR(Rz(35).eulerAngles().z, 35, 1e-3);
}

TEST(Math, RotationsComposeAndRotateVectors) {
  Vec3 v = Rz(90) * Vec3::right();
  EXPECT_NEAR(v.x, 0, 1e-6);
  EXPECT_NEAR(v.y, 1, 1e-6);
  Quat q = Quat::FromToRotation(Vec3::right(), Vec3::up());
  EXPECT_NEAR(Z(q), 90, 1e-3);
  // Opposite vectors have a zero cross product, so the axis of this half turn cannot come from it.
  EXPECT_NEAR(Z(Quat::FromToRotation(Vec3::right(), Vec3::left())), 180, 1e-3);
  EXPECT_NEAR(Z(Quat::Slerp(Rz(10), Rz(50), 0.5f)), 30, 1e-3);
  // The short way from 350 to 10 passes through 0; averaging the plain numbers would give 180.
  EXPECT_NEAR(Z(Quat::Slerp(Rz(350), Rz(10), 0.5f)), 0, 1e-2);
  Quat e = Quat::Euler(0, 0, 30) * Quat::Inverse(Rz(30));
  EXPECT_NEAR(Quat::Angle(e, Quat::identity()), 0, 1e-2);
}

TEST(Math, ScalarHelpers) {
  EXPECT_FLOAT_EQ(mathf::Repeat(370, 360), 10);
  // A plain fmod would keep the sign and give -10.
  EXPECT_FLOAT_EQ(mathf::Repeat(-10, 360), 350);
  EXPECT_FLOAT_EQ(mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(mathf::Clamp(5.f, 0.f, 1.f), 1);
  // The factor 2 is clamped to 1, so the result is 10 and not 20.
  EXPECT_FLOAT_EQ(mathf::Lerp(0, 10, 2), 10);
  EXPECT_NEAR(mathf::EaseOutBack(0, 1, 1), 1, 1e-6);
  EXPECT_GT(mathf::EaseOutBack(0, 1, 0.8f), 1);  // overshoots
}

TEST(Math, SmoothDampSettlesWithoutOvershoot) {
  float v = 0, x = 0;
  float maxX = 0;
  for (int i = 0; i < 300; ++i) {
    // v carries the speed from step to step. 300 steps of 1/60 s make 5 s, far longer than the 0.3
    // passed in.
    x = mathf::SmoothDamp(x, 10, v, 0.3f, 1.f / 60);
    maxX = std::max(maxX, x);
  }
  EXPECT_NEAR(x, 10, 1e-2);
  EXPECT_LE(maxX, 10.0001f);
}

TEST(Math, CurveInterpolatesAndClampsOutside) {
  AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_NEAR(lin.Evaluate(1), 2, 1e-5);
  EXPECT_NEAR(lin.Evaluate(-1), 0, 1e-5);
  EXPECT_NEAR(lin.Evaluate(3), 4, 1e-5);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-5);
  // The midpoint alone would also fit a straight line; lying below it early on shows the slow
  // start.
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
}
