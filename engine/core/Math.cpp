/*
 * Works out the vector, rotation, smoothing and curve results that the header declares without a
 * body. Angles enter and leave in degrees and turn into radians only around the trigonometric
 * calls. Rotations are meant to be unit quaternions: AngleAxis builds them, the other rotation
 * builders go through it or normalise, and blends are renormalised. Smoothing keeps its state in
 * the caller's velocity, and curve lookup depends on keys sorted by time.
 */
#include "engine/core/Math.h"

namespace eng {

// Lands exactly on the target once it is within reach, which also avoids dividing by a zero
// distance. From (0,0,0) to (3,4,0) with maxDelta 1, m is 5 and the result is (0.6, 0.8, 0).
Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float m = d.magnitude();
  if (m <= maxDelta || m < kEpsilon) return target;
  return current + d / m * maxDelta;
}

// Comparing squares saves the root for vectors that are short enough. An infinite maxLength
// returns v unchanged, which SmoothDamp's default speed relies on.
Vec3 Vec3::ClampMagnitude(Vec3 v, float maxLength) {
  float m2 = v.sqrMagnitude();
  if (m2 > maxLength * maxLength && m2 > 0) return v / std::sqrt(m2) * maxLength;
  return v;
}

float Vec3::Angle(Vec3 a, Vec3 b) {
  float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
  if (denom < 1e-15f) return 0;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  float c = std::clamp(Dot(a, b) / denom, -1.f, 1.f);
  return std::acos(c) * kRad2Deg;
}

Vec3 Vec3::Project(Vec3 v, Vec3 n) {
  float m2 = n.sqrMagnitude();
  // The limit applies to the squared length, so an n shorter than about 0.001 projects to zero.
  if (m2 < kEpsilon) return {};
  return n * (Dot(v, n) / m2);
}

// Stores the half angle: 90 degrees about Z gives z and w of about 0.707. A zero axis would leave
// {0, 0, 0, cos h}, which is not a unit quaternion.
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts first. eulerAngles inverts exactly this product, so the two must
  // change together.
  return AngleAxis(yDeg, Vec3::up()) * AngleAxis(xDeg, Vec3::right()) * AngleAxis(zDeg, Vec3::forward());
}

Quat Quat::normalized() const {
  float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < kEpsilon) return identity();
  return {x / m, y / m, z / m, w / m};
}

Vec3 Quat::operator*(Vec3 v) const {
  // v' = v + 2w(q x v) + 2(q x (q x v))
  Vec3 q{x, y, z};
  Vec3 t = Vec3::Cross(q, v) * 2.f;
  return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  float d = Vec3::Dot(a, b);
  if (d >= 1.f - 1e-6f) return identity();
  if (d <= -1.f + 1e-6f) {
    // Opposite vectors have a zero cross product, so another axis perpendicular to a has to be
    // picked for the half turn.
    Vec3 axis = Vec3::Cross(Vec3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::up(), a);
    // Prefer Z for vectors in the play plane so that the result stays a rotation about Z.
    if (std::fabs(a.z) < 1e-6f) axis = Vec3::forward();
    return AngleAxis(180.f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // The cross product has length sin and w is 1 + cos, which normalises to the half-angle form. X
  // to Y gives (0, 0, 1, 1), a 90 degree turn about Z.
  Quat q{c.x, c.y, c.z, 1.f + d};
  return q.normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  float cosom = Dot(a, b);
  // q and -q are the same rotation; flipping b makes the blend take the shorter way.
  if (cosom < 0) { b = {-b.x, -b.y, -b.z, -b.w}; cosom = -cosom; }
  float k0, k1;
  // Nearly equal rotations make sin(om) approach zero, so plain linear weights replace the
  // division.
  if (cosom > 0.9995f) {
    k0 = 1 - t; k1 = t;
  } else {
    float om = std::acos(cosom), so = std::sin(om);
    k0 = std::sin((1 - t) * om) / so;
    k1 = std::sin(t * om) / so;
  }
  return Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}.normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

// The absolute value treats q and -q as equal. Rotations less than about 0.16 degrees apart read
// as 0, so RotateTowards snaps to its target there.
float Quat::Angle(Quat a, Quat b) {
  float d = std::min(std::fabs(Dot(a, b)), 1.f);
  return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

// fmod keeps the sign of its input: -450 becomes -90, then 270.
static float Wrap360(float a) {
  a = std::fmod(a, 360.f);
  if (a < 0) a += 360.f;
  if (a >= 360.f - 1e-4f) a = 0.f;  // float noise just below a full turn reads as 0
  return a;
}

Vec3 Quat::eulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  Quat q = normalized();
  float sinx = 2.f * (q.w * q.x - q.y * q.z);
  sinx = std::clamp(sinx, -1.f, 1.f);
  float ex = std::asin(sinx);
  float ey, ez;
  // With X near 90 or -90 degrees, Y and Z turn about the same axis, so the other branch puts the
  // whole turn into Y and sets Z to 0.
  if (std::fabs(sinx) < 0.9999f) {
    ey = std::atan2(2.f * (q.w * q.y + q.x * q.z), 1.f - 2.f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.f * (q.w * q.z + q.x * q.y), 1.f - 2.f * (q.x * q.x + q.z * q.z));
  } else {
    ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
    ez = 0;
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

float Z(Quat q) {
  // Angle of the rotated X axis in the play plane; exact for rotations about Z.
  Vec3 r = q * Vec3::right();
  return Wrap360(std::atan2(r.y, r.x) * kRad2Deg);
}

Quat Rz(float degrees) { return Quat::AngleAxis(degrees, Vec3::forward()); }

Color Color::Lerp(Color a, Color b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace mathf {

// floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp absorbs
// rounding error.
float Repeat(float t, float length) {
  if (length == 0) return 0;
  return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

// Folds a double-length cycle back on itself: with length 3, t = 4 gives 2.
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.f);
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.f);
  // 10 to 350 wraps to 340 and becomes -20, the short way round.
  if (d > 180.f) d -= 360.f;
  return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * deltaTime;
  // Polynomial approximation of exp(-x), the decay over this step.
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or passed the real target, which the speed limit may have replaced
  // in target. The result then snaps there and the velocity becomes zero; the deltaTime test
  // avoids 0 / 0.
  if ((original - current > 0) == (out > original)) {
    out = original;
    velocity = deltaTime > 0 ? (out - original) / deltaTime : 0;
  }
  return out;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vec3 change = current - target;
  Vec3 original = target;
  // Limits the vector as a whole, so its direction survives the speed cap.
  change = Vec3::ClampMagnitude(change, maxSpeed * smoothTime);
  target = current - change;
  Vec3 temp = (velocity + change * omega) * deltaTime;
  velocity = (velocity - temp * omega) * e;
  Vec3 out = target + (change + temp) * e;
  if (Vec3::Dot(original - current, out - original) > 0) {
    out = original;
    velocity = deltaTime > 0 ? (out - original) / deltaTime : Vec3{};
  }
  return out;
}

// t runs from 0 to 1 and is not clamped. From 0 to 10, t = 0.5 already gives about 10.88 before
// settling at 10.
float EaseOutBack(float start, float end, float t) {
  const float s = 1.70158f;
  end -= start;
  t -= 1.f;
  return end * (t * t * ((s + 1.f) * t + s) + 1.f) + start;
}

}  // namespace mathf

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

// lower_bound keeps the order Evaluate needs and puts a new key before existing keys of the same
// time.
void AnimationCurve::AddKey(Keyframe k) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), k.time,
                             [](const Keyframe& a, float t) { return a.time < t; });
  keys_.insert(it, k);
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // Finds the first key strictly later than t. The end checks above guarantee that it exists and
  // has a predecessor.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // stepped key
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the 0..1 range of s.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng
