#pragma once
// Small RAII helpers shared by the JNI bridges (host activity, advertising SDK).
#include <jni.h>

namespace eng::jni {

// The calling thread's JNIEnv, attaching the thread for the lifetime of this object if needed.
class AttachedEnv {
 public:
  explicit AttachedEnv(JavaVM* vm) : vm_(vm) {
    if (!vm_) return;
    const jint r = vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
    if (r == JNI_EDETACHED) {
#ifdef __ANDROID__
      if (vm_->AttachCurrentThread(&env_, nullptr) == JNI_OK) attached_ = true;
#else
      if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK) attached_ = true;
#endif
      else env_ = nullptr;
    } else if (r != JNI_OK) {
      env_ = nullptr;
    }
  }
  ~AttachedEnv() {
    if (attached_) vm_->DetachCurrentThread();
  }
  AttachedEnv(const AttachedEnv&) = delete;
  AttachedEnv& operator=(const AttachedEnv&) = delete;
  JNIEnv* get() const { return env_; }

 private:
  JavaVM* vm_;
  JNIEnv* env_ = nullptr;
  bool attached_ = false;
};

// Local references made inside it are released when it ends.
class LocalFrame {
 public:
  LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {}
  ~LocalFrame() {
    if (ok_) env_->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool ok() const { return ok_; }

 private:
  JNIEnv* env_;
  bool ok_;
};

// Clears a pending Java exception; true when there was one.
inline bool Failed(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

}  // namespace eng::jni
