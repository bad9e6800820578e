#pragma once
// The one place where the game plays short sounds, looped sounds and pooled particle effects.
// Sounds are addressed by clip name with a last-play time per name (so a caller can ask for a
// gap between repeats); particles by their kind, each with a template, a minimum interval between
// summons and a lifetime. The global sound switch ("sound-on") is honoured on every play.
//
// Templates are prefab resources: "SoundsManagement/SoundInstance" for the sound players and
// "Particles/..." for the particle kinds (content/effects registers them). Sound players and
// particles are scene pool objects: taken from the scene pool, returned to it after their
// lifetime, and kept across scene loads.
//
//   EffectsManager::instance().PlaySoundOnce("click", {0.05f, 1});
//   EffectsManager::instance().SummonParticle<DustParticle>(point, eng::Quat::identity());
#include <cfloat>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/ScenePoolManager.h"
#include "foundation/SinglentonBehaviour.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Transform;
struct Prefab;
}  // namespace eng

namespace sh {

struct SoundPlaySettings {
  float volume = 1;
  float pitch = 1;
};

// A pooled audio player; returns itself to the pool when a once-played clip has finished.
class SoundPlayerInstance : public ScenePoolObject {
 public:
  eng::Ref<eng::AudioSource> audioSource;

  void Awake() override;
  void Create() override;
  void OnPush() override;
  // Loop off, volume and pitch from the settings, the clip as a one-shot; back to the pool after
  // clip length / pitch + 0.5 s of game time.
  void PlaySoundOnce(const std::shared_ptr<eng::AudioClip>& clip, const SoundPlaySettings& settings);
  // Loop on; the player stays out of the pool until someone pushes it.
  void PlaySoundLoop(const std::shared_ptr<eng::AudioClip>& clip, const SoundPlaySettings& settings);
  // Waiting in the pool (not playing for anyone).
  bool free() const { return free_; }
  // Game seconds after which a once-played clip gives its player back (clip length / pitch + 0.5).
  static float ReturnDelay(const eng::AudioClip* clip, float pitch);

 private:
  friend class EffectsManager;
  void EnsureSource();
  bool free_ = true;
  // Counts hand-outs, so a return scheduled for an earlier play never pushes a later one.
  uint64_t useSerial_ = 0;
  // The pending return of a once-played clip; dropped when the player is pushed earlier.
  eng::RoutineHandle returnRoutine_;
};

// The common part of the particle kinds: a lifetime after which the particle goes back to the
// pool. Each hand-out (a new clone on creation, a reused one in Create) schedules the return.
class ParticleBase : public ScenePoolObject {
 public:
  float destroyDelay = 5;
  // The template's start size and speed, recorded on creation; SetupParticle scales them.
  eng::MinMax originalSize{1}, originalSpeed{1};

  void Awake() override;
  void Create() override;
  void OnPush() override;
  // Places the particle and sets its start size and speed to the recorded values x percent x 2.5.
  virtual void SetupParticle(eng::Vec3 position, eng::Quat rotation, float percent);
  // Out of the pool and running.
  bool inUse() const { return inUse_; }

 protected:
  // Called on every hand-out, after the object is active again.
  virtual void OnHandedOut() {}
  void ScheduleReturn();

 private:
  bool inUse_ = false;
  uint64_t useSerial_ = 0;
  // The pending return; dropped when the particle is pushed earlier.
  eng::RoutineHandle returnRoutine_;
};

// The particle-system kinds draw through `ps` (the template's system, found on creation).
class SystemParticle : public ParticleBase {
 public:
  eng::Ref<eng::ParticleSystem> ps;
  void Awake() override;
  void SetupParticle(eng::Vec3 position, eng::Quat rotation, float percent) override;

 protected:
  void OnHandedOut() override;
};

class BloodParticle : public SystemParticle {};
class DustParticle : public SystemParticle {};
class GearParticle : public SystemParticle {};
class BulletImpactParticle : public SystemParticle {};

// Drawn by an animation state machine playing "explode" (the template's animator).
class ExplosionParticle : public ParticleBase {
 public:
  bool isActive = false;
  eng::Ref<eng::Animator> animator;
  void Awake() override;
  void Update() override;
  void OnPush() override;
  // Only places the explosion.
  void SetupParticle(eng::Vec3 position, eng::Quat rotation, float percent) override;

 protected:
  void OnHandedOut() override;
};

// One registered particle kind.
struct ParticleEffect {
  std::string resourcePath;
  const eng::Prefab* particleTemplate = nullptr;
  float lastSummonTime = -FLT_MAX;
  float summonDelay = 0;
  std::type_index particleType = typeid(void);
  // Summons that passed the interval (tools and tests read it).
  int summonCount = 0;
};

// A scene singleton: EffectsManager::instance() finds the scene's manager or creates one.
class EffectsManager : public SinglentonBehaviour<EffectsManager> {
 public:
  static constexpr const char* kSoundPlayerPath = "SoundsManagement/SoundInstance";

  std::map<std::type_index, ParticleEffect> particleEffects;
  std::map<std::string, const eng::Prefab*> floatingIcons;
  std::map<std::string, std::shared_ptr<eng::AudioClip>> sounds;
  std::map<std::string, float> soundsPlayDelays;
  eng::Ref<SoundPlayerInstance> musicPlayer;

  void Awake() override;
  void OnDestroy() override;

  // Null when nothing is played (menu scene, sound off, unknown name, too early a repeat).
  SoundPlayerInstance* PlaySoundOnce(const std::string& name, const SoundPlaySettings& settings, float timeDelay = 0);
  // The same with the settings spelled out.
  SoundPlayerInstance* PlaySound(const std::string& name, float volume, float pitch, float timeDelay = 0) {
    return PlaySoundOnce(name, {volume, pitch}, timeDelay);
  }
  // `timeDelay` is not used: loops have no rate limit.
  SoundPlayerInstance* PlaySoundLoop(const std::string& name, const SoundPlaySettings& settings, float timeDelay = 0);
  // Starts the background music loop once.
  void PlayMusic();
  static std::string GetPlayerRandomScreamSoundName();
  static std::string GetPlayerRandomImpactSoundName();

  template <class T>
  void SummonParticle(eng::Vec3 position, eng::Quat rotation, const std::function<void(T&)>& action = {}) {
    SummonParticle(std::type_index(typeid(T)), position, rotation,
                   [&action](ParticleBase& p) { if (action) action(static_cast<T&>(p)); });
  }
  void SummonFloatingIcon(const std::string& name, eng::Transform* target, eng::Vec3 position, eng::Vec3 targetOffset,
                          int offsetType);

  // Registers a clip under a name (the manager loads the "Sounds" folder itself on creation).
  void RegisterSound(const std::string& name, std::shared_ptr<eng::AudioClip> clip);

  // Every accepted play, in order (tools and tests read it).
  struct PlayedSound {
    std::string name;
    SoundPlaySettings settings;
    float time = 0;
    bool loop = false;
  };
  const std::vector<PlayedSound>& playedSounds() const { return played_; }
  int summonCount(std::type_index kind) const;

 private:
  void RegisterParticle(std::type_index kind, std::string path, float summonDelay);
  void SummonParticle(std::type_index kind, eng::Vec3 position, eng::Quat rotation,
                      const std::function<void(ParticleBase&)>& action);
  SoundPlayerInstance* TakeSoundPlayer();
  bool SoundOn() const;
  eng::Routine WarmUp();

  const eng::Prefab* soundPlayerTemplate_ = nullptr;
  std::vector<PlayedSound> played_;
  bool installedSoundEffects_ = false;
};

}  // namespace sh
