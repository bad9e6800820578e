#include "content/effects/EffectPrefabs.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace sh::content {

namespace {

using eng::Color;
using eng::Gradient;
using eng::MinMax;
using eng::ParticleSystem;

// Particles sit in front of the level and the stickman (dust apart, below).
constexpr int kParticleOrder = 40;

ParticleSystem& OneBurst(eng::GameObject& o, int count, float duration) {
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.looping = false;
  ps.playOnAwake = true;
  ps.duration = duration;
  ps.rateOverTime = 0;
  ps.bursts = {{0, count}};
  ps.sortingOrder = kParticleOrder;
  return ps;
}

// A flat gear: a ring of teeth around a disc with a hub hole, grey with a darker rim.
std::shared_ptr<eng::Texture> GearTexture() {
  static std::shared_ptr<eng::Texture> texture;
  if (texture) return texture;
  constexpr int n = 64;
  std::vector<uint8_t> rgba(static_cast<size_t>(n * n * 4), 0);
  const float c = (n - 1) / 2.f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
      const float r = std::sqrt(dx * dx + dy * dy) / c;  // 0 centre, 1 edge
      const float a = std::atan2(dy, dx);
      // Eight teeth: the outline swings between 0.74 and 0.98 of the radius.
      const float tooth = std::cos(a * 8.f) > 0.1f ? 0.98f : 0.74f;
      float alpha = std::clamp((tooth - r) * c, 0.f, 1.f) * std::clamp((r - 0.22f) * c, 0.f, 1.f);
      if (alpha <= 0) continue;
      const bool rim = r > tooth - 0.1f || r < 0.32f;
      const uint8_t g = rim ? 70 : 150;
      uint8_t* px = &rgba[static_cast<size_t>((y * n + x) * 4)];
      px[0] = g;
      px[1] = static_cast<uint8_t>(g + 6);
      px[2] = static_cast<uint8_t>(g + 14);
      px[3] = static_cast<uint8_t>(alpha * 255.f);
    }
  texture = eng::Texture::FromRGBA(n, n, rgba);
  if (texture) texture->name = "gear";
  return texture;
}

void BuildSoundInstance(eng::GameObject& root) {
  root.AddComponent<eng::AudioSource>();
  root.AddComponent<SoundPlayerInstance>();
}

// Drops thrown along +x (the hit's normal), falling and darkening.
void BuildBlood(eng::GameObject& root) {
  auto& ps = OneBurst(root, 28, 1);
  ps.startLifetime = {0.5f, 1.0f};
  ps.startSpeed = {1.5f, 5.f};
  ps.startSize = {0.07f, 0.16f};
  ps.startColor = Color::Hex(0xD01818);
  ps.startColor2 = Color::Hex(0x7A0606);
  ps.randomBetweenColors = true;
  ps.gravityModifier = 1;
  ps.emitShape = eng::ParticleEmitShape::Cone;
  ps.angle = 40;
  ps.radius = 0.05f;
  ps.colorOverLifetime = Gradient{{{0, Color::white()}, {0.7f, Color::white()}, {1, Color::white().WithAlpha(0)}}};
  ps.sizeOverLifetime = eng::AnimationCurve::Linear(0, 1, 1, 0.6f);
  root.AddComponent<BloodParticle>();
}

// Soft puffs that spread, swell, drift up a little and fade. They are drawn behind the stickman
// (his limbs draw between -9 and 15): a body that lands or rolls raises dust around it without
// vanishing in it.
constexpr int kDustOrder = -12;

void BuildDust(eng::GameObject& root) {
  auto& ps = OneBurst(root, 10, 1.5f);
  ps.startLifetime = {0.8f, 1.4f};
  ps.startSpeed = {0.4f, 1.6f};
  ps.startSize = {0.22f, 0.45f};
  ps.startColor = Color::Hex(0xB8AA90, 0.7f);
  ps.startColor2 = Color::Hex(0x9C9384, 0.7f);
  ps.randomBetweenColors = true;
  ps.gravityModifier = -0.04f;
  ps.drag = 2.5f;
  ps.emitShape = eng::ParticleEmitShape::Cone;
  ps.angle = 80;
  ps.radius = 0.2f;
  ps.colorOverLifetime = Gradient{{{0, Color::white()}, {0.5f, Color::white().WithAlpha(0.7f)}, {1, Color::white().WithAlpha(0)}}};
  ps.sizeOverLifetime = eng::AnimationCurve::EaseInOut(0, 0.6f, 1, 1.8f);
  ps.sortingOrder = kDustOrder;
  root.AddComponent<DustParticle>();
}

// Gears burst out of a broken wheel in every direction, spin and fall.
void BuildGears(eng::GameObject& root) {
  auto& ps = OneBurst(root, 7, 2);
  ps.startLifetime = {1.2f, 1.8f};
  ps.startSpeed = {3.f, 6.5f};
  ps.startSize = {0.18f, 0.34f};
  ps.startRotation = {0, 360};
  ps.angularVelocity = {-720, 720};
  ps.gravityModifier = 1;
  ps.emitShape = eng::ParticleEmitShape::Circle;
  ps.radius = 0.15f;
  ps.look = eng::ParticleLook::Texture;
  ps.texture = GearTexture();
  ps.startColor = Color::white();
  ps.startColor2 = Color::Hex(0xD9C7A0);
  ps.randomBetweenColors = true;
  ps.colorOverLifetime = Gradient{{{0, Color::white()}, {0.8f, Color::white()}, {1, Color::white().WithAlpha(0)}}};
  root.AddComponent<GearParticle>();
}

// A short spray of hot sparks along +x.
void BuildBulletImpact(eng::GameObject& root) {
  auto& ps = OneBurst(root, 14, 0.5f);
  ps.startLifetime = {0.15f, 0.35f};
  ps.startSpeed = {4.f, 9.f};
  ps.startSize = {0.05f, 0.1f};
  ps.startColor = Color::Hex(0xFFF2A0);
  ps.startColor2 = Color::Hex(0xFFB020);
  ps.randomBetweenColors = true;
  ps.gravityModifier = 0.5f;
  ps.emitShape = eng::ParticleEmitShape::Cone;
  ps.angle = 35;
  ps.radius = 0.02f;
  ps.look = eng::ParticleLook::Square;
  ps.angularVelocity = {-360, 360};
  ps.colorOverLifetime = Gradient{{{0, Color::white()}, {0.6f, Color::Hex(0xFF8C1A)}, {1, Color::Hex(0xFF5010, 0)}}};
  ps.sizeOverLifetime = eng::AnimationCurve::Linear(0, 1, 1, 0.3f);
  ps.sortingOrder = kParticleOrder + 1;
  root.AddComponent<BulletImpactParticle>();
}

std::shared_ptr<eng::AnimationClip> ExplodeClip() {
  auto clip = std::make_shared<eng::AnimationClip>();
  clip->name = "explode";
  clip->loop = false;
  clip->length = 0.6f;
  // The flash swells fast and fades.
  const auto grow = eng::AnimationCurve(std::vector<eng::Keyframe>{{0, 0.3f, 0, 12}, {0.25f, 2.6f, 2, 2}, {0.6f, 3.0f, 0, 0}});
  clip->SetCurve("Flash", eng::AnimProperty::ScaleX, grow);
  clip->SetCurve("Flash", eng::AnimProperty::ScaleY, grow);
  clip->SetCurve("Flash", eng::AnimProperty::Alpha, eng::AnimationCurve(std::vector<eng::Keyframe>{{0, 1, 0, 0}, {0.1f, 0.95f, 0, -3}, {0.45f, 0, 0, 0}}));
  clip->SetCurve("Core", eng::AnimProperty::ScaleX, eng::AnimationCurve::EaseInOut(0, 0.4f, 0.3f, 1.6f));
  clip->SetCurve("Core", eng::AnimProperty::ScaleY, eng::AnimationCurve::EaseInOut(0, 0.4f, 0.3f, 1.6f));
  clip->SetCurve("Core", eng::AnimProperty::Alpha, eng::AnimationCurve(std::vector<eng::Keyframe>{{0, 1, 0, 0}, {0.15f, 1, 0, 0}, {0.35f, 0, 0, 0}}));
  return clip;
}

// A flash and a white-hot core (animated), fire that licks out and dies, smoke that rises slowly.
void BuildExplosion(eng::GameObject& root) {
  auto& flash = eng::CreateObject("Flash", &root.transform()).AddComponent<eng::SpriteRenderer>();
  flash.shape = eng::SpriteShape::Circle;
  flash.size = {1, 1};
  flash.color = Color::Hex(0xFFB347, 0.9f);
  flash.sortingOrder = kParticleOrder + 1;
  auto& core = eng::CreateObject("Core", &root.transform()).AddComponent<eng::SpriteRenderer>();
  core.shape = eng::SpriteShape::Circle;
  core.size = {1, 1};
  core.color = Color::Hex(0xFFF6C8);
  core.sortingOrder = kParticleOrder + 3;

  // The two bursts are the explosion's own (no objects of their own: pooled explosions are
  // switched on by the dozen in a chain of barrels).
  auto& smoke = OneBurst(root, 22, 3);
  smoke.startLifetime = {1.6f, 2.6f};
  smoke.startSpeed = {0.6f, 2.2f};
  smoke.startSize = {0.6f, 1.1f};
  smoke.startColor = Color::Hex(0x4A4A4A, 0.85f);
  smoke.startColor2 = Color::Hex(0x767676, 0.8f);
  smoke.randomBetweenColors = true;
  smoke.gravityModifier = -0.12f;
  smoke.drag = 1.2f;
  smoke.emitShape = eng::ParticleEmitShape::Circle;
  smoke.radius = 0.5f;
  smoke.colorOverLifetime = Gradient{{{0, Color::white().WithAlpha(0)}, {0.12f, Color::white()}, {1, Color::white().WithAlpha(0)}}};
  smoke.sizeOverLifetime = eng::AnimationCurve::EaseInOut(0, 0.7f, 1, 2.2f);
  smoke.sortingOrder = kParticleOrder;

  auto& fire = OneBurst(root, 36, 1);
  fire.startLifetime = {0.35f, 0.8f};
  fire.startSpeed = {2.f, 6.f};
  fire.startSize = {0.35f, 0.75f};
  fire.startColor = Color::Hex(0xFFD54A);
  fire.startColor2 = Color::Hex(0xFF7A1A);
  fire.randomBetweenColors = true;
  fire.gravityModifier = -0.2f;
  fire.drag = 3;
  fire.emitShape = eng::ParticleEmitShape::Circle;
  fire.radius = 0.4f;
  fire.colorOverLifetime = Gradient{{{0, Color::white()}, {0.5f, Color::Hex(0xFF6A10)}, {1, Color::Hex(0x8A1A05, 0)}}};
  fire.sizeOverLifetime = eng::AnimationCurve::Linear(0, 1.1f, 1, 0.4f);
  fire.sortingOrder = kParticleOrder + 2;

  auto& animator = root.AddComponent<eng::Animator>();
  animator.AddState("explode", ExplodeClip());
  auto& explosion = root.AddComponent<ExplosionParticle>();
  explosion.animator = &animator;
}

}  // namespace

void RegisterEffectPrefabs() {
  eng::Resources::RegisterPrefab(EffectsManager::kSoundPlayerPath, eng::Prefab{"SoundInstance", BuildSoundInstance});
  eng::Resources::RegisterPrefab("Particles/Blood", eng::Prefab{"Blood", BuildBlood});
  eng::Resources::RegisterPrefab("Particles/Dust-0", eng::Prefab{"Dust-0", BuildDust});
  eng::Resources::RegisterPrefab("Particles/Gears/Gears-0", eng::Prefab{"Gears-0", BuildGears});
  eng::Resources::RegisterPrefab("Particles/BulletImpactParticle", eng::Prefab{"BulletImpactParticle", BuildBulletImpact});
  eng::Resources::RegisterPrefab("Particles/ExplosionParticle", eng::Prefab{"ExplosionParticle", BuildExplosion});
}

EffectsManager& BuildEffectsManager(eng::Transform* parent) {
  RegisterEffectPrefabs();
  eng::GameObject& o = eng::CreateObject("EffectsManager", parent);
  return o.AddComponent<EffectsManager>();
}

std::vector<TempFollowSettings> FollowCameraOptions::RunFollows() {
  // Flight: two thirds of the free follow's view, led a little in the direction of the throw so
  // that the body has room ahead. The camera punches in at the impact, within two frames: the
  // rider is small at the drive's framing, and slow motion would stretch a longer zoom.
  TempFollowSettings flight;
  flight.targetCamSize = 6.5f;
  flight.offset = {1.5f, 0.5f, 0};
  flight.inTransitionTime = 0.02f;
  flight.followTime = 60;
  flight.outTransitionTime = 0.5f;
  // Landing: the close-up's size on the body lying or tumbling on the ground, a little above it
  // so that the ground takes the lower part of the view; it holds until the level is left.
  TempFollowSettings landing = TempFollowSettings::CloseUp(nullptr);
  landing.offset = {0, 0.6f, 0};
  landing.inTransitionTime = 0.35f;
  landing.followTime = 100000;
  return {flight, landing};
}

CameraFollow& BuildFollowCamera(const FollowCameraOptions& options) {
  eng::Engine::BuildScope scope;  // the follow wakes once its fields are set
  eng::GameObject& o = eng::CreateObject("Main Camera");
  o.SetTag("MainCamera");
  o.transform().SetPosition(options.position);
  auto& cam = o.AddComponent<eng::Camera>();
  cam.backgroundColor = options.background;
  auto& follow = o.AddComponent<CameraFollow>();
  follow.cam = &cam;
  follow.startTarget = options.startTarget;
  follow.lockX = options.lockX;
  follow.lockY = options.lockY;
  follow.tempFollowCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  follow.states = {options.mapEditOverview};
  follow.defaultTransition.time = options.transitionTime;
  follow.defaultTransition.curve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
  follow.defaultTempFollows = options.runFollows;
  if (options.bindToRun) o.AddComponent<CameraFollowBindings>().follow = &follow;
  return follow;
}

}  // namespace sh::content
