#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

// Sine and cosine of an emission angle from a table over one turn (linear between entries, off
// by less than 5e-6): the directions particles fly in are for the eye only, and a burst of
// hundreds pays for a full sine and cosine per particle otherwise.
class TurnTable {
 public:
  static constexpr int kSteps = 1024;
  TurnTable() {
    for (int i = 0; i <= kSteps; ++i)
      sine_[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSteps));
  }
  // (cos a, sin a) for an angle in radians; along +x for one that is not finite.
  Vec2 Direction(float radians) const {
    float turns = radians * (1.f / (2 * kPi));
    turns -= std::floor(turns);
    if (!(turns >= 0.f && turns < 1.f)) turns = 0;
    return {Sine(turns + 0.25f), Sine(turns)};
  }

 private:
  float Sine(float turns) const {  // turns in [0, 1.25]
    if (turns >= 1.f) turns -= 1.f;
    const float at = turns * kSteps;
    const int i = std::min(static_cast<int>(at), kSteps - 1);
    const float f = at - static_cast<float>(i);
    return sine_[static_cast<size_t>(i)] + (sine_[static_cast<size_t>(i) + 1] - sine_[static_cast<size_t>(i)]) * f;
  }
  std::array<float, kSteps + 1> sine_{};
};

const TurnTable& Turns() {
  static const TurnTable table;
  return table;
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return Color::white();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.time - a.time;
      return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.f);
    }
  }
  return keys.back().color;
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  // A pooled effect handed out again starts a fresh cycle when it plays on its own.
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() {
  playing_ = false;
  Clear();
}

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  auto earlier = [](const Burst& a, const Burst& b) { return a.time < b.time; };
  // Sorted already after the first play: a pooled effect played again sorts nothing.
  if (!std::is_sorted(bursts.begin(), bursts.end(), earlier)) std::stable_sort(bursts.begin(), bursts.end(), earlier);
  time_ = 0;
  emitDebt_ = 0;
  nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) { Spawn(count); }

namespace {

// A per-particle value's draw: its one value without a draw, or the range between its bounds.
Random::FloatDraw DrawOf(const MinMax& m) { return Random::FloatDraw::Of(m.min, m.max); }

// The next number of a burst's particle, from the grid steps drawn for the burst.
float Next(const Random::FloatDraw& d, const uint32_t*& step) { return d.draws ? d.At(*step++) : d.lo; }

// A burst's grid steps, drawn before its particles are made (kept between bursts; the main thread
// is the only one that spawns).
std::vector<uint32_t>& BurstSteps() {
  static std::vector<uint32_t> steps;
  return steps;
}

}  // namespace

void ParticleSystem::Spawn(int count) {
  const int room = maxParticles - static_cast<int>(particles_.size());
  const int n = std::min(count, room);
  if (n <= 0) return;
  // A burst grows the list once (and a pooled effect played again finds the room it had).
  const size_t needed = particles_.size() + static_cast<size_t>(n);
  if (needed > particles_.capacity()) particles_.reserve(std::max(needed, particles_.capacity() * 2));
  // Every particle draws from the game's one random stream, in this order: the shape's numbers,
  // speed, lifetime, size, rotation, spin, colour (each only where its range is not one value).
  // The numbers other systems draw after a burst depend on it, so it stays the same. The burst
  // draws all its grid steps first, in that order, and then makes its particles of them: the
  // stream's steps and the arithmetic do not wait on each other.
  Random::FloatDraw shapeA, shapeB;
  switch (emitShape) {
    case ParticleEmitShape::Point:
      break;
    case ParticleEmitShape::Circle:
      shapeA = Random::FloatDraw::Of(0.f, 2 * kPi);
      shapeB = Random::FloatDraw::Of(0.f, 1.f);
      break;
    case ParticleEmitShape::Cone:
      shapeA = Random::FloatDraw::Of(-angle, angle);
      shapeB = Random::FloatDraw::Of(-radius, radius);
      break;
  }
  const Random::FloatDraw speedDraw = DrawOf(startSpeed), lifetimeDraw = DrawOf(startLifetime),
                          sizeDraw = DrawOf(startSize), rotationDraw = DrawOf(startRotation),
                          spinDraw = DrawOf(angularVelocity),
                          colorDraw = randomBetweenColors ? Random::FloatDraw::Of(0.f, 1.f) : Random::FloatDraw{};
  const int perParticle = shapeA.draws + shapeB.draws + speedDraw.draws + lifetimeDraw.draws + sizeDraw.draws +
                          rotationDraw.draws + spinDraw.draws + colorDraw.draws;
  std::vector<uint32_t>& steps = BurstSteps();
  steps.resize(static_cast<size_t>(n) * static_cast<size_t>(perParticle));
  for (uint32_t& drawnStep : steps) drawnStep = Random::GridStep();

  const Vec2 origin = transform().position().xy();
  const float axis = Z(transform().rotation()) * kDeg2Rad;
  // Local +x is the emission axis: turned by the object's rotation about Z.
  const float c = std::cos(axis), s = std::sin(axis);
  auto turn = [c, s](Vec2 v) { return Vec2{v.x * c - v.y * s, v.x * s + v.y * c}; };
  const TurnTable& turns = Turns();
  const Color colorStep{startColor2.r - startColor.r, startColor2.g - startColor.g, startColor2.b - startColor.b,
                        startColor2.a - startColor.a};
  const uint32_t* step = steps.data();
  for (int i = 0; i < n; ++i) {
    Particle& p = particles_.emplace_back();
    Vec2 offset{}, dir{1, 0};
    switch (emitShape) {
      case ParticleEmitShape::Point:
        break;
      case ParticleEmitShape::Circle: {
        const float a = Next(shapeA, step);
        const float r = radius * std::sqrt(Next(shapeB, step));
        dir = turns.Direction(a);
        offset = dir * r;
        break;
      }
      case ParticleEmitShape::Cone: {
        const float a = Next(shapeA, step) * kDeg2Rad;
        dir = turns.Direction(a);
        offset = Vec2{0, Next(shapeB, step)};
        break;
      }
    }
    const float speed = Next(speedDraw, step);
    if (worldSpace) {
      p.position = origin + turn(offset);
      p.velocity = turn(dir) * speed;
    } else {
      p.position = offset;
      p.velocity = dir * speed;
    }
    p.age = 0;
    p.lifetime = std::max(Next(lifetimeDraw, step), 1e-3f);
    p.size = Next(sizeDraw, step);
    p.rotation = Next(rotationDraw, step);
    p.angularVelocity = Next(spinDraw, step);
    if (randomBetweenColors) {
      const float t = Next(colorDraw, step);  // 0..1: the colours' blend needs no clamp
      p.color = {startColor.r + colorStep.r * t, startColor.g + colorStep.g * t, startColor.b + colorStep.b * t,
                 startColor.a + colorStep.a * t};
    } else {
      p.color = startColor;
    }
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (!(seconds > 0)) return;
  // Age and move the living ones first, so that new particles start at age zero.
  const Vec2 g = gravity * gravityModifier;
  const float keep = drag > 0 ? std::max(0.f, 1.f - drag * seconds) : 1.f;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity = (p.velocity + g * seconds) * keep;
    p.position += p.velocity * seconds;
    p.rotation += p.angularVelocity * seconds;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;

  float remaining = seconds;
  // A cycle may end inside this step; what lies past its end belongs to the next cycle.
  while (remaining > 0 && playing_) {
    const float cycleLeft = std::max(duration - time_, 0.f);
    const float step = std::min(remaining, cycleLeft);
    const float t1 = time_ + step;
    if (emissionEnabled) {
      emitDebt_ += rateOverTime * step;
      int n = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(n);
      Spawn(n);
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= t1) {
        Spawn(bursts[nextBurst_].count);
        ++nextBurst_;
      }
    }
    time_ = t1;
    remaining -= step;
    if (time_ >= duration) {
      if (looping && duration > 0) {
        time_ = 0;
        nextBurst_ = 0;
      } else {
        playing_ = false;
      }
    }
    if (duration <= 0) break;
  }
}

void ParticleSystem::Update() {
  const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Simulate(dt * simulationSpeed);
}

void ParticleSystem::Draw(const RenderView& view) {
  if (particles_.empty() || !view.sdl) return;
  const Transform& t = transform();
  const float ppu = view.pixelsPerUnit;
  const Vec3 origin = t.position();
  const float zr = Z(t.rotation()) * kDeg2Rad, c = std::cos(zr), s = std::sin(zr);
  const float localScale = worldSpace ? 1.f : std::fabs(t.lossyScale().x);
  SDL_Texture* tex = (look == ParticleLook::Texture && texture) ? texture->sdl() : nullptr;
  std::vector<Vec2> quads, uvs;
  std::vector<Color> cols;
  std::vector<int> idx;
  const Vec2 vmin = view.worldMin(), vmax = view.worldMax();
  for (const Particle& p : particles_) {
    const float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    Color col = p.color * colorOverLifetime.Evaluate(life);
    if (col.a <= 0.002f) continue;
    float size = p.size * (sizeOverLifetime.length() > 0 ? sizeOverLifetime.Evaluate(life) : 1.f) * localScale;
    if (size <= 0) continue;
    Vec2 w = worldSpace ? p.position
                        : origin.xy() + Vec2{p.position.x * c - p.position.y * s, p.position.x * s + p.position.y * c} * localScale;
    const float half = size * 0.5f;
    if (w.x + half < vmin.x || w.x - half > vmax.x || w.y + half < vmin.y || w.y - half > vmax.y) continue;
    const Vec2 px = view.ToPixels(w);
    const float hp = half * ppu;
    if (look == ParticleLook::Circle || (look == ParticleLook::Texture && !tex)) {
      discs_.Add(px, hp, col);
      continue;
    }
    // Squares and pictures turn with the particle (clockwise on screen for positive degrees
    // in the world, which turn counter-clockwise).
    const float r = -(p.rotation * kDeg2Rad + (worldSpace ? 0.f : zr));
    const float rc = std::cos(r) * hp, rs = std::sin(r) * hp;
    Vec2 corners[4] = {px + Vec2{-rc + rs, -rs - rc}, px + Vec2{rc + rs, rs - rc}, px + Vec2{rc - rs, rs + rc},
                       px + Vec2{-rc - rs, -rs + rc}};
    if (look == ParticleLook::Square) {
      batch_.AddOutline(corners, 4, col);
    } else {
      const int base = static_cast<int>(quads.size());
      for (Vec2 q : corners) quads.push_back(q);
      uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
      cols.insert(cols.end(), 4, col);
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  discs_.Flush(view.sdl);
  batch_.Flush(view.sdl);
  if (tex && !idx.empty()) draw::TexturedTriangles(view.sdl, tex, quads, uvs, cols, idx);
}

}  // namespace eng
