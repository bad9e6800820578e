// The JNI host against a real JVM running the stand-in activity (java/standin).
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/Host.h"
#include "engine/platform/JniAdSdk.h"
#include "engine/platform/JniHost.h"
#include "engine/platform/UriOpener.h"
#include "tests/platform/TestJvm.h"
#include "tests/platform/Receiver.h"

using namespace eng;
using testing_platform::Receiver;

namespace {

// A new stand-in activity (local reference of the calling thread).
jobject NewActivity(JNIEnv* env) {
  // JNI names classes with slashes and constructors "<init>". "()V" is the signature of one
  // without arguments.
  jclass cls = env->FindClass("standin/StandInActivity");
  EXPECT_NE(cls, nullptr);
  jmethodID ctor = env->GetMethodID(cls, "<init>", "()V");
  return env->NewObject(cls, ctor);
}

// Returns the activity's own record of the calls that reached it, one per line in order, so tests
// can check the Java side as well as the returned values.
std::string Calls(JNIEnv* env, jobject activity) {
  jclass cls = env->FindClass("standin/StandInActivity");
  jmethodID m = env->GetMethodID(cls, "calls", "()Ljava/lang/String;");
  auto s = static_cast<jstring>(env->CallObjectMethod(activity, m));
  return jni::ToUtf8(env, s);
}

// Java threads answer in their own time, but delivery needs a frame, so this keeps running frames
// until the condition holds. The 10 s limit is real time and stops a lost answer from hanging the
// test. The condition is read once more at the end, so success in the last frame still counts.
bool FramesUntil(Engine& engine, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < until) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace

TEST(JniHost, CallsMethodsByNameAndReceivesAnswersFromJavaThreads) {
  ASSERT_NE(testing_jvm::Vm(), nullptr);
  JNIEnv* env = testing_jvm::Env();
  Engine engine;
  jobject activity = NewActivity(env);
  auto jniHost = std::make_unique<JniHost>(testing_jvm::Vm(), activity);
  // Both are checked before the host is moved away: without the activity no call can be made, and
  // without the registered callbacks no answer could come back.
  ASSERT_TRUE(jniHost->hasActivity());
  ASSERT_TRUE(jniHost->callbacksRegistered());
  Host::Set(std::move(jniHost));
  auto& reward = CreateObject("ZQ_RewardManager").AddComponent<Receiver>();
  auto& email = CreateObject("ZQ_EmailManager").AddComponent<Receiver>();

  HostActivity& host = Host::Get();
  EXPECT_EQ(host.kind(), "jni");
  EXPECT_TRUE(host.Call("ShowADOnPlay"));
  EXPECT_TRUE(host.Call("Two", "a", "b"));
  EXPECT_TRUE(host.Call("ShowVideo", "ZQ_RewardManager", "RewardCallBack", ""));
  EXPECT_TRUE(host.Call("SetEmail", "ZQ_EmailManager", "setEmail", "x"));
  // Missing methods, a wrong number of strings and a method that throws all report false.
  EXPECT_FALSE(host.Call("ShowADOnStart"));
  // The number of strings is part of the lookup: ShowADOnPlay exists without arguments, but not
  // with one.
  EXPECT_FALSE(host.Call("ShowADOnPlay", "extra"));
  EXPECT_FALSE(host.Call("ShowADOnBack"));
  // The Java exception must be cleared inside Call. Left pending, it would make most further JNI
  // calls on this thread invalid.
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_TRUE(host.Call("ShowADOnPlay"));  // the bridge still works after a failure

  // Waits for both answers, since they come from Java threads and nothing fixes which is first.
  ASSERT_TRUE(FramesUntil(engine, [&] { return !reward.got.empty() && !email.got.empty(); }));
  EXPECT_EQ(reward.got, (std::vector<std::string>{"RewardCallBack()"}));
  EXPECT_EQ(email.got, (std::vector<std::string>{"setEmail(-1)"}));
  EXPECT_EQ(reward.threads.at(0), std::this_thread::get_id());
  // The three failed calls leave no line here, and the second ShowADOnPlay shows that calls after
  // them still arrive.
  EXPECT_EQ(Calls(env, activity),
            "ShowADOnPlay()\nTwo(a,b)\nShowVideo(ZQ_RewardManager,RewardCallBack,)\n"
            "SetEmail(ZQ_EmailManager,setEmail,x)\nShowADOnPlay()");
}

TEST(JniHost, TextSurvivesTheTripThroughJava) {
  JNIEnv* env = testing_jvm::Env();
  Engine engine;
  Host::Set(std::make_unique<JniHost>(testing_jvm::Vm(), NewActivity(env)));
  auto& echo = CreateObject("echoes").AddComponent<Receiver>();
  // JNI's own string functions use a modified UTF-8 that writes the emoji as two surrogates of
  // three bytes each, not as one four-byte sequence. Passing such bytes through unconverted would
  // make the comparison below fail.
  const std::string text = "音量：7 — Привет 😀";  // outside the BMP too
  // Called from a thread the JVM has never seen: the host attaches and detaches it.
  std::thread caller([&] { EXPECT_TRUE(Host::Get().Call("Echo", "echoes", "echo", text)); });
  caller.join();
  // A single frame suffices only if Echo's answer is queued by the time the caller thread ends. An
  // echo that answered later would need FramesUntil.
  engine.Frame();
  EXPECT_EQ(echo.got, (std::vector<std::string>{"echo(" + text + ")"}));
}

TEST(JniHost, OpensUrisWithAViewIntent) {
  JNIEnv* env = testing_jvm::Env();
  Engine engine;
  jobject activity = NewActivity(env);
  Host::Set(std::make_unique<JniHost>(testing_jvm::Vm(), activity));
  EXPECT_TRUE(UriOpener::Open("market://details?id=d.e.f"));
  // A refused address must be stopped before Java. The last check confirms that no "file:" text
  // reached the activity.
  EXPECT_FALSE(UriOpener::Open("file:///sdcard/x"));
  const std::string calls = Calls(env, activity);
  EXPECT_NE(calls.find("startActivity(android.intent.action.VIEW,market://details?id=d.e.f)"), std::string::npos);
  EXPECT_EQ(calls.find("file:"), std::string::npos);
}

TEST(JniHost, WithoutAnActivityEveryCallIsMissing) {
  Engine engine;
  // The host is used directly and not installed through Host, so it ends with this scope. The VM
  // is real and only the activity is null, which must give false and not a failed JNI call.
  JniHost host(testing_jvm::Vm(), nullptr);
  EXPECT_FALSE(host.hasActivity());
  EXPECT_FALSE(host.Call("ShowADOnPlay"));
  EXPECT_FALSE(host.OpenUri("https://a.example/"));
}

namespace {
// Notes each ad event together with the thread it came on. The two lists grow in step, so entry i
// of one belongs to entry i of the other.
struct RewardRecorder : RewardedVideoAdListener {
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void onRewardedVideoShown() override { Note("shown"); }
  void onRewardedVideoFinished(double amount, const std::string& name) override {
    // The amount is cut to a whole number to keep the text simple: 1.0 with "coins" becomes
    // "finished 1 coins".
    Note("finished " + std::to_string(static_cast<int>(amount)) + " " + name);
  }
  void onRewardedVideoClosed(bool finished) override { Note(finished ? "closed finished" : "closed"); }
  void Note(std::string e) {
    events.push_back(std::move(e));
    threads.push_back(std::this_thread::get_id());
  }
};
}  // namespace

TEST(JniAdSdk, TheRewardedExchangeGoesThroughJavaAndComesBackOnTheMainThread) {
  ASSERT_NE(testing_jvm::Vm(), nullptr);
  JNIEnv* env = testing_jvm::Env();
  Engine engine;
  jclass backendClass = env->FindClass("standin/StandInAdBackend");
  ASSERT_NE(backendClass, nullptr);
  jobject backend = env->NewObject(backendClass, env->GetMethodID(backendClass, "<init>", "()V"));
  jclass bridge = env->FindClass("eng/platform/AdSdkBridge");
  ASSERT_NE(bridge, nullptr);
  // The backend is installed in the static Java bridge before the JniAdSdk is made, so the sdk
  // finds it there. In the signature, "$" marks Backend as a class nested in AdSdkBridge.
  env->CallStaticVoidMethod(bridge, env->GetStaticMethodID(bridge, "install", "(Leng/platform/AdSdkBridge$Backend;)V"),
                            backend);
  ASSERT_FALSE(env->ExceptionCheck());

  auto sdk = std::make_unique<JniAdSdk>(testing_jvm::Vm());
  ASSERT_TRUE(sdk->ready());
  Ads::Set(std::move(sdk));
  // Shared, so the test can go on reading the events while the sdk holds the listener.
  auto listener = std::make_shared<RewardRecorder>();
  AdSdk& ads = Ads::Get();
  ads.SetRewardedVideoListener(listener);
  // This early Show returns false but still goes through to Java, which is why the backend's log
  // starts with a show line.
  EXPECT_FALSE(ads.Show(AdTypes::rewardedVideo, "coins")) << "not initialised yet";
  ads.DisableNetwork("ogury");
  ads.SetAutoCache(AdTypes::all, true);
  ads.Initialize("key", AdTypes::all);
  EXPECT_TRUE(ads.IsInitialized());
  EXPECT_TRUE(ads.IsLoaded(AdTypes::rewardedVideo));
  EXPECT_TRUE(ads.Show(AdTypes::rewardedVideo, "coins"));
  // Shown, finished and closed make three events. Frames have to run because the listener is
  // called on the main thread.
  ASSERT_TRUE(FramesUntil(engine, [&] { return listener->events.size() >= 3; }));
  EXPECT_EQ(listener->events, (std::vector<std::string>{"shown", "finished 1 coins", "closed finished"}));
  for (auto id : listener->threads) EXPECT_EQ(id, std::this_thread::get_id());

  jmethodID calls = env->GetMethodID(backendClass, "calls", "()Ljava/lang/String;");
  const std::string log = jni::ToUtf8(env, static_cast<jstring>(env->CallObjectMethod(backend, calls)));
  // The ad types cross as bit masks: rewardedVideo is 128 and all is 131, which contains the 128
  // bit. The IsInitialized and IsLoaded queries do not appear in this log.
  EXPECT_EQ(log, "show(128,coins)\ndisableNetwork(ogury)\nsetAutoCache(131,true)\ninitialize(key,131)\nshow(128,coins)");
  // Ads keeps its sdk beyond this test, so it is dropped here and later tests do not inherit it or
  // its listener.
  Ads::Set(nullptr);
}
