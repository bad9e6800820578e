/*
 * Connects the engine to an Android activity through JNI. Invoke builds a descriptor from the
 * argument count and calls the activity's method of that name, while OpenUri assembles an intent
 * step by step. Answers come back through NativeSend, which the constructor registers on the
 * bridge class and which forwards to Host::SendCallback. The activity and the bridge are set up
 * independently, so calls can work without answers. The text conversions at the top carry strings
 * both ways and replace malformed input with U+FFFD.
 */
#include "engine/platform/JniHost.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Host.h"
#include "engine/platform/JniSupport.h"

namespace eng {
namespace {
using jni::AttachedEnv;
using jni::Failed;
using jni::LocalFrame;

// Runs on whichever Java thread sends the answer, so it touches no JniHost state.
void JNICALL NativeSend(JNIEnv* env, jclass, jstring object, jstring method, jstring value) {
  Host::SendCallback(jni::ToUtf8(env, object), jni::ToUtf8(env, method), jni::ToUtf8(env, value));
}

}  // namespace

namespace jni {

// Reads the string's UTF-16 units and encodes them as UTF-8 by hand. A null string gives an empty
// one, as does a failure to get the characters.
std::string ToUtf8(JNIEnv* env, jstring text) {
  if (!text) return {};
  const jsize n = env->GetStringLength(text);
  const jchar* u = env->GetStringChars(text, nullptr);
  if (!u) {
    Failed(env);
    return {};
  }
  std::string out;
  out.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    uint32_t c = u[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      // Each half carries 10 bits above 0x10000: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600. The extra ++i skips the low half, which is used up here.
      c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    // The value decides the length, from one to four bytes, with 6 bits in each continuation byte:
    // U+00E9 becomes C3 A9, U+20AC becomes E2 82 AC.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  env->ReleaseStringChars(text, u);
  return out;
}

// Decodes UTF-8 into UTF-16 units and returns a new local reference, so the caller needs a local
// frame or must delete it. The result can be null with an exception pending.
jstring ToJava(JNIEnv* env, std::string_view s) {
  std::vector<jchar> u;
  u.reserve(s.size());
  size_t i = 0;
  // True when byte i + k exists and has the form 10xxxxxx; the bounds test keeps a sequence cut
  // off at the end from being read past it.
  auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // These defaults hold for a stray or truncated lead byte: one byte is consumed and decoding
    // resumes at the next, so C3 41 gives U+FFFD and then 'A'.
    uint32_t c = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0 && cont(1)) {
      c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      len = 2;
      // Rejects overlong forms: C0 80 would decode to 0, which belongs in one byte. Both bytes are
      // consumed for a single U+FFFD.
      if (c < 0x80) c = 0xFFFD;
    } else if ((b & 0xF0) == 0xE0 && cont(1) && cont(2)) {
      c = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
          (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      len = 3;
      // Besides overlong forms, this rejects encoded surrogates such as ED A0 80 (D800), which
      // would put a lone half into the Java string.
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    } else if ((b & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
      c = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
          ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
      len = 4;
      if (c < 0x10000 || c > 0x10FFFF) c = 0xFFFD;
    }
    i += len;
    if (c >= 0x10000) {
      // Splits into a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper bits 0x3D give D83D
      // and lower ten bits 0x200 give DE00.
      c -= 0x10000;
      u.push_back(static_cast<jchar>(0xD800 + (c >> 10)));
      u.push_back(static_cast<jchar>(0xDC00 + (c & 0x3FF)));
    } else {
      u.push_back(static_cast<jchar>(c));
    }
  }
  return env->NewString(u.data(), static_cast<jsize>(u.size()));
}

}  // namespace jni

JniHost::JniHost(JavaVM* vm, jobject activity, const char* bridgeClass) : vm_(vm) {
  AttachedEnv attached(vm_);
  JNIEnv* env = attached.get();
  if (!env) {
    LogError("JNI host: no Java environment on this thread");
    return;
  }
  if (activity) {
    // The caller's reference may end with its native call, so the host holds its own, and the
    // class with it for later method lookups.
    activity_ = env->NewGlobalRef(activity);
    jclass cls = env->GetObjectClass(activity);
    activityClass_ = static_cast<jclass>(env->NewGlobalRef(cls));
    env->DeleteLocalRef(cls);
  } else {
    LogWarning("JNI host: no activity; every call reports a missing method");
  }
  jclass bridge = env->FindClass(bridgeClass);
  if (!bridge || Failed(env)) {
    LogWarning("JNI host: bridge class ", bridgeClass, " not found; the host cannot answer");
    return;
  }
  JNINativeMethod natives[] = {{const_cast<char*>("send"),
                                const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                                reinterpret_cast<void*>(&NativeSend)}};
  if (env->RegisterNatives(bridge, natives, 1) != 0 || Failed(env)) {
    LogWarning("JNI host: could not register ", bridgeClass, ".send");
  } else {
    bridge_ = static_cast<jclass>(env->NewGlobalRef(bridge));
  }
  env->DeleteLocalRef(bridge);
}

JniHost::~JniHost() {
  AttachedEnv attached(vm_);
  JNIEnv* env = attached.get();
  if (!env) return;
  // The bridge's native stays registered: an answer arriving later finds no engine and is dropped.
  if (bridge_) env->DeleteGlobalRef(bridge_);
  if (activityClass_) env->DeleteGlobalRef(activityClass_);
  if (activity_) env->DeleteGlobalRef(activity_);
}

bool JniHost::Invoke(std::string_view method, std::span<const std::string> args) {
  // The limit matches the size of the values array below.
  if (!activity_ || args.size() > 3) return false;
  AttachedEnv attached(vm_);
  JNIEnv* env = attached.get();
  if (!env) return false;
  LocalFrame frame(env, 8);
  if (!frame.ok()) {
    Failed(env);
    return false;
  }
  // Two arguments give "(Ljava/lang/String;Ljava/lang/String;)V". Lookup needs an exact match, so
  // an overload with another count or a non-void return type is not found.
  std::string signature = "(";
  for (size_t i = 0; i < args.size(); ++i) signature += "Ljava/lang/String;";
  signature += ")V";
  // GetMethodID needs a terminated string, which a string_view does not promise.
  const std::string name(method);
  jmethodID id = env->GetMethodID(activityClass_, name.c_str(), signature.c_str());
  if (!id || Failed(env)) return false;
  jvalue values[3] = {};
  for (size_t i = 0; i < args.size(); ++i) {
    values[i].l = jni::ToJava(env, args[i]);
    // Checked per argument, because making further JNI calls with an exception pending is not
    // allowed.
    if (!values[i].l || Failed(env)) return false;
  }
  // The array form lets one call site serve any argument count up to three.
  env->CallVoidMethodA(activity_, id, values);
  if (Failed(env)) {
    LogDebug("JNI host: ", name, " threw");
    return false;
  }
  return true;
}

// Each step depends on the one before, so the first failure returns false; the frame releases
// whatever local references were made by then.
bool JniHost::OpenUri(const std::string& uri) {
  if (!activity_) return false;
  AttachedEnv attached(vm_);
  JNIEnv* env = attached.get();
  if (!env) return false;
  LocalFrame frame(env, 16);
  if (!frame.ok()) {
    Failed(env);
    return false;
  }
  jclass uriClass = env->FindClass("android/net/Uri");
  if (!uriClass || Failed(env)) return false;
  jmethodID parse = env->GetStaticMethodID(uriClass, "parse", "(Ljava/lang/String;)Landroid/net/Uri;");
  if (!parse || Failed(env)) return false;
  jstring text = jni::ToJava(env, uri);
  if (!text || Failed(env)) return false;
  jobject parsed = env->CallStaticObjectMethod(uriClass, parse, text);
  if (!parsed || Failed(env)) return false;
  jclass intentClass = env->FindClass("android/content/Intent");
  if (!intentClass || Failed(env)) return false;
  jfieldID actionField = env->GetStaticFieldID(intentClass, "ACTION_VIEW", "Ljava/lang/String;");
  if (!actionField || Failed(env)) return false;
  jobject action = env->GetStaticObjectField(intentClass, actionField);
  jmethodID make = env->GetMethodID(intentClass, "<init>", "(Ljava/lang/String;Landroid/net/Uri;)V");
  if (!make || Failed(env)) return false;
  jobject intent = env->NewObject(intentClass, make, action, parsed);
  if (!intent || Failed(env)) return false;
  // startActivity is found through the activity's own class, since GetMethodID also searches
  // superclasses.
  jmethodID start = env->GetMethodID(activityClass_, "startActivity", "(Landroid/content/Intent;)V");
  if (!start || Failed(env)) return false;
  env->CallVoidMethod(activity_, start, intent);
  // startActivity throws, for example, when no installed app handles the URI.
  if (Failed(env)) {
    LogWarning("Could not open ", uri, ": the activity refused it");
    return false;
  }
  return true;
}

}  // namespace eng
