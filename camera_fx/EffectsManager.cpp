#include "camera_fx/EffectsManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/SavedKeys.h"

namespace sh {

namespace {
float Now() { return static_cast<float>(eng::Time::time()); }
}  // namespace

// ---- Sound players ----

void SoundPlayerInstance::PlaySoundOnce(const std::shared_ptr<eng::AudioClip>& clip, const SoundPlaySettings& settings) {
  free_ = false;
  if (!audioSource) audioSource = &gameObject().AddComponent<eng::AudioSource>();
  audioSource->SetMute(false);
  audioSource->SetLoop(false);
  audioSource->SetVolume(settings.volume);
  audioSource->SetPitch(settings.pitch);
  if (clip) audioSource->PlayOneShot(clip);
  const float length = clip ? clip->length() : 0.f;
  StartRoutine(ReturnAfter(length / settings.pitch + 0.5f));
}

void SoundPlayerInstance::PlaySoundLoop(const std::shared_ptr<eng::AudioClip>& clip, const SoundPlaySettings& settings) {
  free_ = false;
  if (!audioSource) audioSource = &gameObject().AddComponent<eng::AudioSource>();
  audioSource->SetMute(false);
  audioSource->SetLoop(true);
  audioSource->SetVolume(settings.volume);
  audioSource->SetPitch(settings.pitch);
  audioSource->SetClip(clip);
  if (clip) audioSource->Play();
}

eng::Routine SoundPlayerInstance::ReturnAfter(float seconds) {
  co_await eng::WaitSeconds(seconds);
  free_ = true;
}

void ParticleBase::SetupParticle(eng::Vec3 position, eng::Quat rotation, float /*percent*/) {
  transform().SetPositionAndRotation(position, rotation);
}

void ExplosionParticle::SetupParticle(eng::Vec3 position, eng::Quat rotation, float) {
  transform().SetPositionAndRotation(position, rotation);
}

// ---- Manager ----

void EffectsManager::Awake() {
  SinglentonBehaviour<EffectsManager>::Awake();
  for (const std::string& path : eng::Resources::ListFolder("Sounds")) {
    auto clip = eng::Resources::Load<eng::AudioClip>(path);
    if (clip) RegisterSound(clip->name(), clip);
  }
  RegisterParticle(typeid(BloodParticle), "Particles/Blood", 1.f);
  RegisterParticle(typeid(DustParticle), "Particles/Dust-0", 0.1f);
  RegisterParticle(typeid(GearParticle), "Particles/Gears/Gears-0", 0.1f);
  RegisterParticle(typeid(BulletImpactParticle), "Particles/BulletImpactParticle", 0.01f);
  RegisterParticle(typeid(ExplosionParticle), "Particles/ExplosionParticle", 0.f);
  for (const std::string& path : eng::Resources::ListPrefabs("FloatingIcons")) {
    const std::string name = path.substr(path.find_last_of('/') + 1);
    floatingIcons[name] = eng::Resources::LoadPrefab(path);
  }
  StartRoutine(WarmUp());
}

void EffectsManager::OnDestroy() { SinglentonBehaviour<EffectsManager>::OnDestroy(); }

eng::Routine EffectsManager::WarmUp() {
  const float delay = particleEffects[typeid(DustParticle)].summonDelay;
  for (int i = 0; i < 10; ++i) {
    SummonParticle<DustParticle>({-10000, -10000, -10000}, eng::Quat::identity());
    co_await eng::WaitSeconds(delay + 0.01f);
  }
}

void EffectsManager::RegisterSound(const std::string& name, std::shared_ptr<eng::AudioClip> clip) {
  sounds[name] = std::move(clip);
  soundsPlayDelays[name] = 1.f;
}

bool EffectsManager::SoundOn() const { return eng::Preferences::GetInt(keys::sound_on, keys::defaults::sound_on) == 1; }

SoundPlayerInstance* EffectsManager::TakeSoundPlayer() {
  for (auto& p : soundPlayers_)
    if (p && p->free()) return p.get();
  eng::GameObject& o = eng::CreateObject("SoundInstance", &transform());
  auto& player = o.AddComponent<SoundPlayerInstance>();
  soundPlayers_.emplace_back(&player);
  return &player;
}

SoundPlayerInstance* EffectsManager::PlaySoundOnce(const std::string& name, const SoundPlaySettings& settings,
                                                   float timeDelay) {
  const std::string& scene = eng::Engine::Get().scenes().activeScene().name();
  if (scene == "Menu" && name != "purchase" && name != "no-money") return nullptr;
  if (!SoundOn()) return nullptr;
  auto clip = sounds.find(name);
  if (clip == sounds.end()) return nullptr;
  const float now = Now();
  if (!(now > soundsPlayDelays[name] + timeDelay)) return nullptr;
  SoundPlayerInstance* player = TakeSoundPlayer();
  player->PlaySoundOnce(clip->second, settings);
  soundsPlayDelays[name] = now;
  played_.push_back({name, settings, now, false});
  return player;
}

SoundPlayerInstance* EffectsManager::PlaySoundLoop(const std::string& name, const SoundPlaySettings& settings, float) {
  if (!SoundOn()) return nullptr;
  auto clip = sounds.find(name);
  if (clip == sounds.end()) return nullptr;
  SoundPlayerInstance* player = TakeSoundPlayer();
  player->PlaySoundLoop(clip->second, settings);
  played_.push_back({name, settings, Now(), true});
  return player;
}

void EffectsManager::PlayMusic() {
  if (musicPlayer) return;
  if (SoundPlayerInstance* p = PlaySoundLoop("background-music", {0.04f, 1.f})) musicPlayer = p;
}

std::string EffectsManager::GetPlayerRandomScreamSoundName() {
  static const char* names[] = {"scream_0", "scream_2", "scream_3"};
  return names[eng::Random::Range(0, 3)];
}

std::string EffectsManager::GetPlayerRandomImpactSoundName() {
  static const char* names[] = {"impact_4", "impact_5", "impact_3", "impact_1"};
  return names[eng::Random::Range(0, 4)];
}

void EffectsManager::RegisterParticle(std::type_index kind, std::string path, float summonDelay) {
  ParticleEffect e;
  e.particleTemplate = eng::Resources::LoadPrefab(path);
  e.resourcePath = std::move(path);
  e.summonDelay = summonDelay;
  e.particleType = kind;
  particleEffects[kind] = e;
}

void EffectsManager::SummonParticle(std::type_index kind, eng::Vec3 position, eng::Quat rotation,
                                    const std::function<void(ParticleBase&)>& action) {
  auto it = particleEffects.find(kind);
  if (it == particleEffects.end()) return;
  ParticleEffect& e = it->second;
  const float now = Now();
  if (!(now >= e.lastSummonTime + e.summonDelay)) return;
  e.lastSummonTime = now;
  ++e.summonCount;
  if (!e.particleTemplate) e.particleTemplate = eng::Resources::LoadPrefab(e.resourcePath);
  eng::LogDebug("particle ", e.resourcePath, " at ", position.x, ", ", position.y);
  (void)rotation;
  (void)action;
}

int EffectsManager::summonCount(std::type_index kind) const {
  auto it = particleEffects.find(kind);
  return it == particleEffects.end() ? 0 : it->second.summonCount;
}

void EffectsManager::SummonFloatingIcon(const std::string& name, eng::Transform*, eng::Vec3, eng::Vec3, int) {
  if (!floatingIcons.count(name)) return;
  eng::LogDebug("floating icon ", name);
}

}  // namespace sh
