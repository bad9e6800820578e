/*
 * Plays named sounds and summons short-lived particles through pooled objects, and creates
 * floating icons by name. A one-shot request passes rate, scene and preference tests, then takes a
 * pooled player that schedules its own return; a loop stays out until someone pushes it. Particles
 * come from a table keyed by C++ type and start their return timer when handed out. Both kinds
 * carry a serial that changes on reuse and on push, and a pending return acts only if its captured
 * serial still matches. The manager's Awake fills the tables before it starts the warm-up, which
 * reads them.
 */
#include "camera_fx/EffectsManager.h"

#include "camera_fx/FloatingInGameNotification.h"

#include "engine/anim/Animator.h"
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
#include "foundation/RoutineManager.h"
#include "foundation/SoundEffects.h"
#include "game/SavedKeys.h"

namespace sh {

namespace {

float Now() { return static_cast<float>(eng::Time::time()); }

eng::MinMax Scaled(eng::MinMax v, float factor) { return {v.min * factor, v.max * factor}; }

// The sound player used when no "SoundsManagement/SoundInstance" resource is registered: an
// audio source and the player on one object, named like the resource.
const eng::Prefab& BuiltInSoundPlayer() {
  static const eng::Prefab prefab{"SoundInstance", [](eng::GameObject& root) {
                                    root.AddComponent<eng::AudioSource>();
                                    root.AddComponent<SoundPlayerInstance>();
                                  }};
  return prefab;
}

}  // namespace

// ---- Sound players ----

float SoundPlayerInstance::ReturnDelay(const eng::AudioClip* clip, float pitch) {
  const float length = clip ? clip->length() : 0.f;
  // Callers use pitches of 0.5 and more; a zero or negative one would never give the player back.
  const float safePitch = pitch > 1e-3f ? pitch : 1e-3f;
  // Playing at half pitch takes twice as long: a 2 s clip at pitch 0.5 gives 2 / 0.5 + 0.5 = 4.5
  // s. A null clip gives just the 0.5 s margin.
  return length / safePitch + 0.5f;
}

void SoundPlayerInstance::Awake() {
  ScenePoolObject::Awake();
  EnsureSource();
}

// Runs on creation and again before each play, so a template without an audio source still gets
// one, and a source that has since gone is replaced.
void SoundPlayerInstance::EnsureSource() {
  if (audioSource) return;
  audioSource = GetComponent<eng::AudioSource>();
  if (!audioSource) audioSource = &gameObject().AddComponent<eng::AudioSource>();
}

void SoundPlayerInstance::Create() {
  ScenePoolObject::Create();
  free_ = false;
  ++useSerial_;
}

void SoundPlayerInstance::OnPush() {
  free_ = true;
  // Invalidates a return that was scheduled for the use now ending, in addition to stopping its
  // routine below.
  ++useSerial_;
  returnRoutine_.Stop();
  if (audioSource) {
    audioSource->Stop();
    // Drops the looped clip, so the waiting player does not hold a reference to it.
    audioSource->SetClip(nullptr);
  }
  ScenePoolObject::OnPush();
}

void SoundPlayerInstance::PlaySoundOnce(const std::shared_ptr<eng::AudioClip>& clip, const SoundPlaySettings& settings) {
  free_ = false;
  EnsureSource();
  audioSource->SetLoop(false);
  audioSource->SetVolume(settings.volume);
  audioSource->SetPitch(settings.pitch);
  if (clip) audioSource->PlayOneShot(clip);
  // Captured by value: if the player is pushed and reused before the timer fires, useSerial_ has
  // moved on and the old return does nothing. The Ref covers a player destroyed in the meantime.
  const uint64_t serial = useSerial_;
  eng::Ref<SoundPlayerInstance> self(this);
  returnRoutine_.Stop();  // a newer play sets the time
  returnRoutine_ = RoutineManager::instance().RunAction(
      [self, serial] {
        if (self && !self->free_ && self->useSerial_ == serial) self->Push();
      },
      ReturnDelay(clip.get(), settings.pitch));
}

void SoundPlayerInstance::PlaySoundLoop(const std::shared_ptr<eng::AudioClip>& clip, const SoundPlaySettings& settings) {
  free_ = false;
  EnsureSource();
  audioSource->SetLoop(true);
  audioSource->SetVolume(settings.volume);
  audioSource->SetPitch(settings.pitch);
  // A loop uses the source's own clip instead of a one-shot, and no return is scheduled, so
  // whoever started it must push the player.
  audioSource->SetClip(clip);
  if (clip) audioSource->Play();
}

// ---- Particles ----

void ParticleBase::Awake() {
  ScenePoolObject::Awake();
  // A new clone is handed out by being made.
  inUse_ = true;
  ++useSerial_;
  // Runs the derived class's hook, so derived Awake methods must find their components before
  // calling this base version.
  OnHandedOut();
  ScheduleReturn();
}

void ParticleBase::Create() {
  ScenePoolObject::Create();
  inUse_ = true;
  ++useSerial_;
  OnHandedOut();
  ScheduleReturn();
}

void ParticleBase::OnPush() {
  inUse_ = false;
  // A return scheduled before this push no longer matches, even if the particle is handed out
  // again at once.
  ++useSerial_;
  returnRoutine_.Stop();
  ScenePoolObject::OnPush();
}

void ParticleBase::ScheduleReturn() {
  const uint64_t serial = useSerial_;
  eng::Ref<ParticleBase> self(this);
  returnRoutine_.Stop();
  returnRoutine_ = RoutineManager::instance().RunAction(
      [self, serial] {
        // Pushes only the use that scheduled this return; one that ended early has already changed
        // the serial.
        if (self && self->inUse_ && self->useSerial_ == serial) self->Push();
      },
      destroyDelay);
}

void ParticleBase::SetupParticle(eng::Vec3 position, eng::Quat rotation, float /*percent*/) {
  transform().SetPositionAndRotation(position, rotation);
}

void SystemParticle::Awake() {
  // The lookup and the recording of the template values come before the base Awake, because that
  // calls OnHandedOut, which writes originalSize and originalSpeed back into the system.
  ps = GetComponentInChildren<eng::ParticleSystem>(true);
  if (ps) {
    originalSize = ps->startSize;
    originalSpeed = ps->startSpeed;
  }
  ParticleBase::Awake();
}

void SystemParticle::OnHandedOut() {
  // A reused particle starts from the template's look, whatever an earlier summoner set up.
  if (!ps) return;
  ps->startSize = originalSize;
  ps->startSpeed = originalSpeed;
}

void SystemParticle::SetupParticle(eng::Vec3 position, eng::Quat rotation, float percent) {
  transform().SetPositionAndRotation(position, rotation);
  if (!ps) return;
  // Scales from the recorded values, not the current ones, so repeated calls do not compound. A
  // percent of 0.4 keeps the template's look (0.4 x 2.5 = 1); 0.8 doubles both size and speed.
  ps->startSize = Scaled(originalSize, percent * 2.5f);
  ps->startSpeed = Scaled(originalSpeed, percent * 2.5f);
}

void ExplosionParticle::Awake() {
  // Must be set before the base Awake: its OnHandedOut call starts "explode", and a new clone
  // would otherwise skip that for lack of an animator.
  animator = GetComponentInChildren<eng::Animator>(true);
  ParticleBase::Awake();
}

void ExplosionParticle::OnHandedOut() {
  isActive = true;
  if (!animator) return;
  animator->SetEnabled(true);
  // Set off during a physics step (a barrel hit in it), the explosion is posed by its animator's
  // own update, which comes in the same frame before it is drawn.
  if (eng::Time::inFixedTimeStep()) animator->PlayAtNextUpdate("explode", 0, 0.f);
  else animator->Play("explode", 0, 0.f);
}

void ExplosionParticle::Update() {
  if (!isActive || !animator) return;
  const float dt = eng::Time::deltaTime();
  // Feeds the current frame rate to the state machine: a frame of 0.02 s gives 50. With a delta of
  // zero the last value stays, which avoids dividing by zero.
  if (dt > 0) animator->SetFloat("speed", 1.f / dt);
}

void ExplosionParticle::OnPush() {
  isActive = false;
  ParticleBase::OnPush();
}

void ExplosionParticle::SetupParticle(eng::Vec3 position, eng::Quat rotation, float) {
  transform().SetPositionAndRotation(position, rotation);
}

// ---- Manager ----

void EffectsManager::Awake() {
  SinglentonBehaviour<EffectsManager>::Awake();
  soundPlayerTemplate_ = eng::Resources::LoadPrefab(kSoundPlayerPath);
  for (const std::string& path : eng::Resources::ListFolder("Sounds")) {
    auto clip = eng::Resources::Load<eng::AudioClip>(path);
    if (clip) RegisterSound(clip->name(), clip);
  }
  for (const std::string& path : eng::Resources::ListPrefabs("FloatingIcons")) {
    // Keys the icon by the last path segment, so "FloatingIcons/a" becomes "a". Without a slash,
    // npos + 1 wraps to 0 and the whole path is the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    floatingIcons[name] = eng::Resources::LoadPrefab(path);
  }
  RegisterParticle(typeid(BloodParticle), "Particles/Blood", 1.f);
  RegisterParticle(typeid(DustParticle), "Particles/Dust-0", 0.1f);
  RegisterParticle(typeid(GearParticle), "Particles/Gears/Gears-0", 0.1f);
  RegisterParticle(typeid(BulletImpactParticle), "Particles/BulletImpactParticle", 0.01f);
  // With an interval of 0, several explosions can be summoned at the same game time.
  RegisterParticle(typeid(ExplosionParticle), "Particles/ExplosionParticle", 0.f);
  // Foundation and game code play their sounds through the effects manager of the moment.
  if (!SoundEffects::HasPlayer()) {
    SoundEffects::SetPlayer([](const SoundEffects::Request& r) {
      // The request's delay is passed on as the minimum gap between repeats; it does not postpone
      // the sound. InstanceIfExist keeps a late request from creating a new manager.
      if (EffectsManager* fx = EffectsManager::InstanceIfExist()) fx->PlaySoundOnce(r.name, {r.volume, r.pitch}, r.delay);
    });
    installedSoundEffects_ = true;
  }
  StartRoutine(WarmUp());
}

void EffectsManager::OnDestroy() {
  // Removes the player only if this manager installed it, so one set up elsewhere stays in place.
  if (installedSoundEffects_) SoundEffects::SetPlayer({});
  SinglentonBehaviour<EffectsManager>::OnDestroy();
}

// Summons ten dust particles far from the origin to stock the pool ahead of play. The waits are
// just over the summon interval (0.1 + 0.01 s), since SummonParticle would refuse a faster series.
// The series takes about 1.1 s, so with the default 5 s lifetime none returns early to be reused
// within it.
eng::Routine EffectsManager::WarmUp() {
  const float delay = particleEffects[typeid(DustParticle)].summonDelay;
  for (int i = 0; i < 10; ++i) {
    SummonParticle<DustParticle>({-10000, -10000, -10000}, eng::Quat::identity());
    co_await eng::WaitSeconds(delay + 0.01f);
  }
}

void EffectsManager::RegisterSound(const std::string& name, std::shared_ptr<eng::AudioClip> clip) {
  sounds[name] = std::move(clip);
  // Despite its name the map holds last-play times. Starting at 1 means a one-shot asked for with
  // a gap of 0.2 is first accepted once game time has passed 1.2 s.
  soundsPlayDelays[name] = 1.f;
}

bool EffectsManager::SoundOn() const { return eng::Preferences::GetInt(keys::sound_on, keys::defaults::sound_on) == 1; }

// Returns a player marked as taken and unmuted, or null if the template lacks the component. The
// resource is looked up again while it is unresolved, so one registered after Awake is still
// picked up; until then the built-in player serves.
SoundPlayerInstance* EffectsManager::TakeSoundPlayer() {
  if (!soundPlayerTemplate_) soundPlayerTemplate_ = eng::Resources::LoadPrefab(kSoundPlayerPath);
  const eng::Prefab& prefab = soundPlayerTemplate_ && *soundPlayerTemplate_ ? *soundPlayerTemplate_ : BuiltInSoundPlayer();
  SoundPlayerInstance* player = ScenePoolManager::instance().PopOrCreate<SoundPlayerInstance>(prefab);
  if (!player) {
    eng::LogWarning("The sound player template ", prefab.name, " has no SoundPlayerInstance");
    return nullptr;
  }
  player->free_ = false;
  // OnPush does not reset mute, so a mute set by an earlier user is cleared here.
  if (player->audioSource) player->audioSource->SetMute(false);
  return player;
}

SoundPlayerInstance* EffectsManager::PlaySoundOnce(const std::string& name, const SoundPlaySettings& settings,
                                                   float timeDelay) {
  auto clip = sounds.find(name);
  if (clip == sounds.end()) return nullptr;
  // The gap between repeats first: most asks (every limb a blast reaches, every hit) fall inside
  // it, and it is the cheapest test.
  const float now = Now();
  // A reference into the map, written only after a play has gone through, so refused requests do
  // not restart the gap.
  float& lastPlay = soundsPlayDelays[name];
  // The comparison is strict: even with a gap of 0, a second request for the same name at the same
  // game time is refused, so simultaneous hits sound once.
  if (!(now > lastPlay + timeDelay)) return nullptr;
  const std::string& scene = eng::Engine::Get().scenes().activeScene().name();
  if (scene == "Menu" && name != "purchase" && name != "no-money") return nullptr;
  if (!SoundOn()) return nullptr;
  SoundPlayerInstance* player = TakeSoundPlayer();
  if (!player) return nullptr;
  player->PlaySoundOnce(clip->second, settings);
  lastPlay = now;
  played_.push_back({name, settings, now, false});
  return player;
}

// Unlike one-shots, loops skip the menu test and neither read nor update the last-play time.
SoundPlayerInstance* EffectsManager::PlaySoundLoop(const std::string& name, const SoundPlaySettings& settings, float) {
  if (!SoundOn()) return nullptr;
  auto clip = sounds.find(name);
  if (clip == sounds.end()) return nullptr;
  SoundPlayerInstance* player = TakeSoundPlayer();
  if (!player) return nullptr;
  player->PlaySoundLoop(clip->second, settings);
  played_.push_back({name, settings, Now(), true});
  return player;
}

void EffectsManager::PlayMusic() {
  if (musicPlayer) return;
  // If the loop could not start, for example with sound switched off, musicPlayer stays empty and
  // a later call tries again.
  if (SoundPlayerInstance* p = PlaySoundLoop("background-music", {0.04f, 1.f})) musicPlayer = p;
}

std::string EffectsManager::GetPlayerRandomScreamSoundName() {
  static const char* names[] = {"scream_0", "scream_2", "scream_3"};
  // The range must match the number of names in the array; change both together.
  return names[eng::Random::Range(0, 3)];
}

std::string EffectsManager::GetPlayerRandomImpactSoundName() {
  static const char* names[] = {"impact_4", "impact_5", "impact_3", "impact_1"};
  return names[eng::Random::Range(0, 4)];
}

void EffectsManager::RegisterParticle(std::type_index kind, std::string path, float summonDelay) {
  ParticleEffect e;
  // Loads before the path is moved into the entry on the next line. Registering a kind again
  // replaces its entry, which also resets its interval and count.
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
  // Inclusive, unlike the sound test, so a zero interval lets simultaneous summons through. Dust
  // summoned at 2.0 s is refused at 2.05 s and accepted at 2.2 s.
  if (!(now >= e.lastSummonTime + e.summonDelay)) return;
  // Time and count are recorded before the template is checked, so a summon counts even when there
  // is nothing to show.
  e.lastSummonTime = now;
  ++e.summonCount;
  if (!e.particleTemplate) e.particleTemplate = eng::Resources::LoadPrefab(e.resourcePath);
  if (!e.particleTemplate || !*e.particleTemplate) return;  // no template: nothing to show
  ParticleBase* particle = ScenePoolManager::instance().PopOrCreate<ParticleBase>(*e.particleTemplate, position, rotation);
  if (!particle) {
    eng::LogWarning("The particle template ", e.resourcePath, " has no particle component");
    return;
  }
  // Demands the exact type, because the public template casts the particle to T with static_cast
  // before calling the action.
  if (std::type_index(typeid(*particle)) != kind) {
    eng::LogWarning("The particle template ", e.resourcePath, " carries another particle kind");
    return;
  }
  // The pool has placed it (a free one) or made it in place (a new one).
  if (action) action(*particle);
}

int EffectsManager::summonCount(std::type_index kind) const {
  auto it = particleEffects.find(kind);
  return it == particleEffects.end() ? 0 : it->second.summonCount;
}

void EffectsManager::SummonFloatingIcon(const std::string& name, eng::Transform* target, eng::Vec3 position,
                                        eng::Vec3 targetOffset, int offsetType) {
  auto it = floatingIcons.find(name);
  if (it == floatingIcons.end() || !it->second || !*it->second) return;
  // Icons are instantiated, not pooled; the notification destroys its object when its fade ends.
  eng::GameObject& icon = eng::Instantiate(*it->second, position, eng::Quat::identity());
  auto* notification = icon.GetComponentInChildren<FloatingInGameNotification>(true);
  if (!notification) {
    eng::LogWarning("Floating icon '", name, "' has no FloatingInGameNotification");
    return;
  }
  // With no target the icon stays where it was made and simply fades.
  notification->target = target ? &target->gameObject() : nullptr;
  notification->lineTargetOffset = targetOffset;
  // Values other than local, including unknown ones, are treated as world.
  notification->offsetType =
      offsetType == static_cast<int>(TargetRelativeOffset::local) ? TargetRelativeOffset::local : TargetRelativeOffset::world;
}

}  // namespace sh
