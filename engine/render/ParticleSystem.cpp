#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

float MinMax::Pick() const { return min == max ? min : Random::Range(std::min(min, max), std::max(min, max)); }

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
  std::stable_sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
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

void ParticleSystem::Spawn(int count) {
  const Vec3 origin3 = transform().position();
  const float axisDeg = Z(transform().rotation());
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    Vec2 offset{}, dir{1, 0};
    switch (emitShape) {
      case ParticleEmitShape::Point:
        dir = {1, 0};
        break;
      case ParticleEmitShape::Circle: {
        float a = Random::Range(0.f, 2 * kPi);
        float r = radius * std::sqrt(Random::value());
        dir = {std::cos(a), std::sin(a)};
        offset = dir * r;
        break;
      }
      case ParticleEmitShape::Cone: {
        float a = Random::Range(-angle, angle) * kDeg2Rad;
        dir = {std::cos(a), std::sin(a)};
        offset = Vec2{0, Random::Range(-radius, radius)};
        break;
      }
    }
    // Local +x is the emission axis: turn by the object's rotation about Z.
    const float c = std::cos(axisDeg * kDeg2Rad), s = std::sin(axisDeg * kDeg2Rad);
    auto turn = [&](Vec2 v) { return Vec2{v.x * c - v.y * s, v.x * s + v.y * c}; };
    const float speed = startSpeed.Pick();
    if (worldSpace) {
      p.position = origin3.xy() + turn(offset);
      p.velocity = turn(dir) * speed;
    } else {
      p.position = offset;
      p.velocity = dir * speed;
    }
    p.age = 0;
    p.lifetime = std::max(startLifetime.Pick(), 1e-3f);
    p.size = startSize.Pick();
    p.rotation = startRotation.Pick();
    p.angularVelocity = angularVelocity.Pick();
    p.color = randomBetweenColors ? Color::Lerp(startColor, startColor2, Random::value()) : startColor;
    particles_.push_back(p);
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
      batch_.AddCircle(px, hp, col);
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
  batch_.Flush(view.sdl);
  if (tex && !idx.empty()) draw::TexturedTriangles(view.sdl, tex, quads, uvs, cols, idx);
}

}  // namespace eng
