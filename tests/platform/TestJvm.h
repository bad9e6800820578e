#pragma once
// One JVM for a test binary (a process cannot create a second one), with the test's classes on
// its class path (SH_TEST_JAVA_CLASSES). Include it in exactly one file of the binary.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>

// The JVM handles its own SIGSEGVs (null checks, safepoints); the sanitizer must leave them to it.
extern "C" const char* __asan_default_options() {
  return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace testing_jvm {

inline JavaVM*& Vm() {
  static JavaVM* vm = nullptr;
  return vm;
}

class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static std::string classPath = std::string("-Djava.class.path=") + SH_TEST_JAVA_CLASSES;
    JavaVMOption options[2] = {};
    options[0].optionString = classPath.data();
    options[1].optionString = const_cast<char*>("-Xrs");
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&Vm(), reinterpret_cast<void**>(&env), &args), JNI_OK);
  }
};
inline const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// The calling thread's environment.
inline JNIEnv* Env() {
  JNIEnv* env = nullptr;
  Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
  return env;
}

}  // namespace testing_jvm
