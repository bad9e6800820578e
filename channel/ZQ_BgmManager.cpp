/*
 * Keeps one music player alive across scenes and drives it through two static events, so callers
 * need no pointer to it. Awake subscribes and settles which object is the instance; Start raises
 * the event that matches the stored choice, and the handlers store that choice again and work the
 * audio source. The settings screen raises the same events from its toggle but sets the volume
 * directly on the instance's source.
 */
#include "channel/ZQ_BgmManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace sh {

eng::Ref<ZQ_BgmManager> ZQ_BgmManager::instance;

void ZQ_BgmManager::Awake() {
  _aud = GetComponent<eng::AudioSource>();
  eng::Ref<ZQ_BgmManager> self(this);
  // Both subscriptions are made before the duplicate check. The comparison with instance keeps a
  // surplus object silent, and OnDestroy removes its subscriptions like those of the real one.
  onSub_ = BGM_ON.Subscribe([self] {
    if (self && instance.get() == self.get()) self->BGM_Play();
  });
  offSub_ = BGM_OFF.Subscribe([self] {
    if (self && instance.get() == self.get()) self->BGM_Stop();
  });
  if (instance && instance.get() != this) {
    duplicate_ = true;
    eng::Destroy(&gameObject());
    return;
  }
  instance = this;
  eng::DontDestroyOnLoad(gameObject());
}

void ZQ_BgmManager::OnDestroy() {
  BGM_ON.Unsubscribe(onSub_);
  BGM_OFF.Unsubscribe(offSub_);
  if (instance.get() == this) instance.reset();
}

void ZQ_BgmManager::Reset() {
  transform().SetLocalPosition({0, 0, 0});
  transform().SetLocalRotation(eng::Quat::identity());
  transform().SetLocalScale({1, 1, 1});
  gameObject().SetName(kObjectName);
  auto* source = GetComponent<eng::AudioSource>();
  if (!source) source = &gameObject().AddComponent<eng::AudioSource>();
  source->SetLoop(true);
  source->SetIgnoreListenerPause(true);
  source->playOnAwake = false;
  _aud = source;
}

void ZQ_BgmManager::Start() {
  if (duplicate_) return;
  if (_backGroundMusic && _aud) _aud->SetClip(_backGroundMusic);
  if (eng::Preferences::GetInt(BGM_TYPE, 1) == 1) BGM_ON.Invoke();
  else BGM_OFF.Invoke();
}

void ZQ_BgmManager::BGM_Play() {
  eng::LogInfo("BGM 开启");
  eng::Preferences::SetInt(BGM_TYPE, 1);
  eng::Preferences::Save();
  if (!_aud) return;
  if (_aud->isPlaying()) return;
  // Play serves the first start; later UnPause resumes where BGM_Stop paused. Switching off before
  // any start leaves started_ false, so the next switch-on still uses Play.
  if (started_) {
    _aud->UnPause();
  } else {
    _aud->Play();
    started_ = true;
  }
}

void ZQ_BgmManager::BGM_Stop() {
  eng::LogInfo("BGM 关闭");
  eng::Preferences::SetInt(BGM_TYPE, 0);
  eng::Preferences::Save();
  if (_aud) _aud->Pause();
}

void ZQ_MusicSetting::Start() {
  if (!ZQ_BgmManager::instance) return;
  // Set without notification and before the listener is added, so showing the stored state raises
  // neither BGM_ON nor BGM_OFF.
  if (_BGMController) _BGMController->SetIsOnWithoutNotify(eng::Preferences::GetInt(ZQ_BgmManager::BGM_TYPE, 1) == 1);
  if (_volumeSlider) {
    _volumeSlider->SetMaxValue(10);
    _volumeSlider->SetValueWithoutNotify(
        static_cast<float>(eng::Preferences::GetInt(ZQ_BgmManager::BGM_VOLUME_TYPE, ZQ_BgmManager::kDefaultVolume)));
    eng::Ref<ZQ_MusicSetting> self(this);
    _volumeSlider->onValueChanged.AddListener([self](float) {
      if (self) self->BGM_Volume_Setting();
    });
  }
  if (_BGMController) {
    _BGMController->onValueChanged.AddListener([](bool on) {
      if (on) ZQ_BgmManager::BGM_ON.Invoke();
      else ZQ_BgmManager::BGM_OFF.Invoke();
    });
  }
  BGM_Volume_Setting();
}

void ZQ_MusicSetting::BGM_Volume_Setting() {
  if (!_volumeSlider) return;
  const float value = _volumeSlider->value();
  const int tenths = static_cast<int>(value);
  // The fallback -1 means nothing is stored yet: on a first run the default 6 differs from it and
  // is written, while later calls with the same whole number skip the save.
  if (eng::Preferences::GetInt(ZQ_BgmManager::BGM_VOLUME_TYPE, -1) != tenths) {
    eng::Preferences::SetInt(ZQ_BgmManager::BGM_VOLUME_TYPE, tenths);
    eng::Preferences::Save();
  }
  if (_volumeValue) _volumeValue->SetText("音量：" + std::to_string(tenths));
  if (ZQ_BgmManager* m = ZQ_BgmManager::instance.get(); m && m->_aud) m->_aud->SetVolume(value / 10.f);
}

}  // namespace sh
