#pragma once
// The background music on the persistent object "ZQ_BGM Manager": a looping source that keeps
// playing while the listener is paused, switched on and off through the events BGM_ON / BGM_OFF
// and remembered in "BGM_TYPE" (1 on, the default; 0 off). ZQ_MusicSetting is its settings
// screen: the on/off toggle and the volume slider ("BGM_VOLUME_TYPE", tenths, default 6).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng
namespace eng::ui {
class Slider;
class Text;
class Toggle;
}  // namespace eng::ui

namespace sh {

class ZQ_BgmManager : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ_BGM Manager";
  static constexpr const char* BGM_TYPE = "BGM_TYPE";
  static constexpr const char* BGM_VOLUME_TYPE = "BGM_VOLUME_TYPE";
  static constexpr int kDefaultVolume = 6;
  static eng::Ref<ZQ_BgmManager> instance;
  static inline eng::Event<> BGM_ON, BGM_OFF;

  eng::Ref<eng::AudioSource> _aud;
  std::shared_ptr<eng::AudioClip> _backGroundMusic;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Set-up when first put on its object: zeroed local pose, the name, a configured source.
  void Reset();

  void BGM_Play();
  void BGM_Stop();

 private:
  eng::SubscriptionId onSub_ = 0, offSub_ = 0;
  bool duplicate_ = false;
  bool started_ = false;
};

class ZQ_MusicSetting : public eng::Component {
 public:
  eng::Ref<eng::ui::Toggle> _BGMController;
  eng::Ref<eng::ui::Text> _volumeValue;  // optional
  eng::Ref<eng::ui::Slider> _volumeSlider;

  void Start() override;
  // Stores the slider's whole value, shows it, and sets the music's volume to value / 10.
  void BGM_Volume_Setting();
};

}  // namespace sh
