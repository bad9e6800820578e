#pragma once
// The Android advertising SDK: every operation is a static method of the Java class
// eng.platform.AdSdkBridge (java/ beside this file), whose native `notify(event, argument)` this
// SDK registers; notifications reach the listeners on the main thread.
#include <jni.h>

#include "engine/platform/AdSdk.h"

namespace eng {

class JniAdSdk final : public AdSdk {
 public:
  static constexpr const char* kBridgeClass = "eng/platform/AdSdkBridge";
  // Call from a thread that can see the application's classes.
  explicit JniAdSdk(JavaVM* vm, const char* bridgeClass = kBridgeClass);
  ~JniAdSdk() override;
  JniAdSdk(const JniAdSdk&) = delete;
  JniAdSdk& operator=(const JniAdSdk&) = delete;

  std::string_view kind() const override { return "jni"; }
  bool ready() const { return bridge_ != nullptr; }
  void DisableNetwork(const std::string& network) override;
  void SetAutoCache(int adTypes, bool autoCache) override;
  void Initialize(const std::string& appKey, int adTypes) override;
  bool IsInitialized() const override;
  bool Show(int adTypes, const std::string& placement) override;
  bool IsLoaded(int adTypes) const override;

 private:
  // Calls a static method; false when the bridge is missing or the call threw.
  template <class F>
  bool Call(const char* name, const char* signature, F&& call) const;

  JavaVM* vm_;
  jclass bridge_ = nullptr;  // global reference
};

}  // namespace eng
