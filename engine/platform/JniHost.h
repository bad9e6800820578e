#pragma once
// The Android host: calls methods of the host activity by name through JNI, and receives its
// answers through the Java class eng.platform.HostMessages (java/ beside this file), whose native
// `send(object, method, value)` this host registers. Strings cross as UTF-16, so any text survives.
#include <jni.h>

#include <string>

#include "engine/platform/HostActivity.h"

namespace eng {

class JniHost final : public HostActivity {
 public:
  static constexpr const char* kBridgeClass = "eng/platform/HostMessages";

  // `activity` is the host activity (a global reference is kept). Call from a thread that can
  // see the application's classes (on Android, a Java thread), since the bridge class is looked
  // up here.
  JniHost(JavaVM* vm, jobject activity, const char* bridgeClass = kBridgeClass);
  ~JniHost() override;
  JniHost(const JniHost&) = delete;
  JniHost& operator=(const JniHost&) = delete;

  std::string_view kind() const override { return "jni"; }
  // Whether the activity is there and the bridge's callback is registered.
  bool hasActivity() const { return activity_ != nullptr; }
  bool callbacksRegistered() const { return bridge_ != nullptr; }
  // new Intent(Intent.ACTION_VIEW, Uri.parse(uri)) handed to the activity's startActivity.
  bool OpenUri(const std::string& uri) override;

 protected:
  bool Invoke(std::string_view method, std::span<const std::string> args) override;

 private:
  JavaVM* vm_;
  jobject activity_ = nullptr;       // global reference
  jclass activityClass_ = nullptr;   // global reference
  jclass bridge_ = nullptr;          // global reference
};

namespace jni {
// Text conversions through UTF-16 (modified UTF-8 would mangle characters outside the BMP).
std::string ToUtf8(JNIEnv* env, jstring text);
jstring ToJava(JNIEnv* env, std::string_view utf8);
}  // namespace jni

}  // namespace eng
