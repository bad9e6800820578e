/*
 * Forwards ad operations to static methods of a Java bridge class and passes its notifications on
 * to Ads::PostNotification. The constructor finds the class, registers the native callback and, if
 * both succeed, keeps the class in bridge_. The operations go through Call, which resolves the
 * method by name and descriptor and runs a small lambda for the actual JNI call. With bridge_ null
 * they do nothing and the queries return false.
 */
#include "engine/platform/JniAdSdk.h"

#include "engine/core/Log.h"
#include "engine/platform/JniHost.h"
#include "engine/platform/JniSupport.h"

namespace eng {
namespace {
// Runs on the Java thread that called notify, which need not be the main one.
void JNICALL NativeNotify(JNIEnv* env, jclass, jstring event, jstring argument) {
  Ads::PostNotification(jni::ToUtf8(env, event), jni::ToUtf8(env, argument));
}
}  // namespace

JniAdSdk::JniAdSdk(JavaVM* vm, const char* bridgeClass) : vm_(vm) {
  jni::AttachedEnv attached(vm_);
  JNIEnv* env = attached.get();
  if (!env) {
    LogError("JNI ad SDK: no Java environment on this thread");
    return;
  }
  jclass bridge = env->FindClass(bridgeClass);
  if (!bridge || jni::Failed(env)) {
    LogWarning("JNI ad SDK: bridge class ", bridgeClass, " not found; no advertisement can be shown");
    return;
  }
  JNINativeMethod natives[] = {{const_cast<char*>("notify"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
                                reinterpret_cast<void*>(&NativeNotify)}};
  if (env->RegisterNatives(bridge, natives, 1) != 0 || jni::Failed(env)) {
    LogWarning("JNI ad SDK: could not register ", bridgeClass, ".notify");
  } else {
    // FindClass gives a local reference, tied to this thread and native call; the global one lasts
    // until the destructor and works from other threads.
    bridge_ = static_cast<jclass>(env->NewGlobalRef(bridge));
  }
  env->DeleteLocalRef(bridge);
}

JniAdSdk::~JniAdSdk() {
  jni::AttachedEnv attached(vm_);
  if (JNIEnv* env = attached.get(); env && bridge_) env->DeleteGlobalRef(bridge_);
}

// Attaches the thread if needed, opens a local frame, then lets `call` make the JNI call. The
// frame is declared after the attachment, so it is popped before the thread is detached.
template <class F>
bool JniAdSdk::Call(const char* name, const char* signature, F&& call) const {
  if (!bridge_) return false;
  jni::AttachedEnv attached(vm_);
  JNIEnv* env = attached.get();
  if (!env) return false;
  jni::LocalFrame frame(env, 8);
  if (!frame.ok()) {
    // A failed push leaves an OutOfMemoryError pending, which must not leak into later JNI calls.
    jni::Failed(env);
    return false;
  }
  jmethodID id = env->GetStaticMethodID(bridge_, name, signature);
  if (!id || jni::Failed(env)) {
    LogWarning("JNI ad SDK: ", name, signature, " is missing");
    return false;
  }
  const bool result = call(env, id);
  // A return value means nothing if Java threw, so it is dropped in that case.
  if (jni::Failed(env)) {
    LogWarning("JNI ad SDK: ", name, " threw");
    return false;
  }
  return result;
}

void JniAdSdk::DisableNetwork(const std::string& network) {
  Call("disableNetwork", "(Ljava/lang/String;)V", [&](JNIEnv* env, jmethodID id) {
    env->CallStaticVoidMethod(bridge_, id, jni::ToJava(env, network));
    return true;
  });
}

void JniAdSdk::SetAutoCache(int adTypes, bool autoCache) {
  Call("setAutoCache", "(IZ)V", [&](JNIEnv* env, jmethodID id) {
    env->CallStaticVoidMethod(bridge_, id, static_cast<jint>(adTypes), static_cast<jboolean>(autoCache));
    return true;
  });
}

void JniAdSdk::Initialize(const std::string& appKey, int adTypes) {
  Call("initialize", "(Ljava/lang/String;I)V", [&](JNIEnv* env, jmethodID id) {
    env->CallStaticVoidMethod(bridge_, id, jni::ToJava(env, appKey), static_cast<jint>(adTypes));
    return true;
  });
}

bool JniAdSdk::IsInitialized() const {
  return Call("isInitialized", "()Z",
              [&](JNIEnv* env, jmethodID id) { return env->CallStaticBooleanMethod(bridge_, id) == JNI_TRUE; });
}

bool JniAdSdk::Show(int adTypes, const std::string& placement) {
  return Call("show", "(ILjava/lang/String;)Z", [&](JNIEnv* env, jmethodID id) {
    return env->CallStaticBooleanMethod(bridge_, id, static_cast<jint>(adTypes), jni::ToJava(env, placement)) == JNI_TRUE;
  });
}

bool JniAdSdk::IsLoaded(int adTypes) const {
  return Call("isLoaded", "(I)Z", [&](JNIEnv* env, jmethodID id) {
    return env->CallStaticBooleanMethod(bridge_, id, static_cast<jint>(adTypes)) == JNI_TRUE;
  });
}

}  // namespace eng
