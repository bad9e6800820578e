#pragma once
// The one place where the game plays short sounds, looped sounds and pooled particle effects.
// Sounds are addressed by clip name with a last-play time per name (so a caller can ask for a
// gap between repeats); particles by their kind, each with a template, a minimum interval between
// summons and a lifetime. The global sound switch ("sound-on") is honoured on every play.
#include <cfloat>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "foundation/SinglentonBehaviour.h"

namespace eng {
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
class SoundPlayerInstance : public eng::Component {
 public:
  eng::Ref<eng::AudioSource> audioSource;
  void PlaySoundOnce(const std::shared_ptr<eng::AudioClip>& clip, const SoundPlaySettings& settings);
  void PlaySoundLoop(const std::shared_ptr<eng::AudioClip>& clip, const SoundPlaySettings& settings);
  // Handed out again by the manager; false while a once-played clip is still sounding.
  bool free() const { return free_; }

 private:
  friend class EffectsManager;
  eng::Routine ReturnAfter(float seconds);
  bool free_ = true;
};

// The common part of the particle kinds: a lifetime after which the particle goes back to the pool.
class ParticleBase : public eng::Component {
 public:
  float destroyDelay = 5;
  float originalSize = 1, originalSpeed = 1;
  virtual void SetupParticle(eng::Vec3 position, eng::Quat rotation, float percent);
};

class BloodParticle : public ParticleBase {};
class DustParticle : public ParticleBase {};
class GearParticle : public ParticleBase {};
class BulletImpactParticle : public ParticleBase {};
class ExplosionParticle : public ParticleBase {
 public:
  bool isActive = false;
  void SetupParticle(eng::Vec3 position, eng::Quat rotation, float percent) override;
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
  std::map<std::type_index, ParticleEffect> particleEffects;
  std::map<std::string, const eng::Prefab*> floatingIcons;
  std::map<std::string, std::shared_ptr<eng::AudioClip>> sounds;
  std::map<std::string, float> soundsPlayDelays;
  eng::Ref<SoundPlayerInstance> musicPlayer;

  void Awake() override;
  void OnDestroy() override;

  // Null when nothing is played (menu scene, sound off, unknown name, too early a repeat).
  SoundPlayerInstance* PlaySoundOnce(const std::string& name, const SoundPlaySettings& settings, float timeDelay = 0);
  SoundPlayerInstance* PlaySoundLoop(const std::string& name, const SoundPlaySettings& settings, float timeDelay = 0);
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

  std::vector<eng::Ref<SoundPlayerInstance>> soundPlayers_;
  std::vector<PlayedSound> played_;
};

}  // namespace sh
