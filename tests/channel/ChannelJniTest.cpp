// The rewarded exchange through a JVM-hosted Java host: the game's JNI host calls the channel
// host class (engine/platform/java) by method name, and the stand-in SDK behind it confirms the
// video from a Java thread through the bridge.
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <functional>
#include <thread>

#include "channel/HostControls.h"
#include "channel/ZQADManager.h"
#include "channel/ZQRewardManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Host.h"
#include "engine/platform/JniHost.h"
#include "tests/platform/TestJvm.h"
#include "tests/support/TempDir.h"
#include "game/Economy.h"
#include "ui/CanvasManager.h"

namespace {

jclass Sdk(JNIEnv* env) { return env->FindClass("standin/ChannelSdk"); }

std::string Calls(JNIEnv* env) {
  jmethodID m = env->GetStaticMethodID(Sdk(env), "calls", "()Ljava/lang/String;");
  return eng::jni::ToUtf8(env, static_cast<jstring>(env->CallStaticObjectMethod(Sdk(env), m)));
}

void Reward(JNIEnv* env, int times) {
  env->CallStaticVoidMethod(Sdk(env), env->GetStaticMethodID(Sdk(env), "reward", "(I)V"), times);
  ASSERT_FALSE(env->ExceptionCheck());
}

void RewardAgain(JNIEnv* env) {
  jmethodID m = env->GetStaticMethodID(Sdk(env), "rewardAgain", "(Ljava/lang/String;Ljava/lang/String;)V");
  env->CallStaticVoidMethod(Sdk(env), m, eng::jni::ToJava(env, "ZQ_RewardManager"), eng::jni::ToJava(env, "RewardCallBack"));
  ASSERT_FALSE(env->ExceptionCheck());
}

// Frames until the predicate holds (answers from Java threads arrive at a frame's start).
bool FramesUntil(eng::Engine& engine, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < until) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

class ChannelJni : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(testing_jvm::Vm(), nullptr);
    engine_ = std::make_unique<eng::Engine>(testsupport::FreshDataDirConfig("channel-jni"));
    JNIEnv* env = testing_jvm::Env();
    jobject host = env->CallStaticObjectMethod(
        Sdk(env), env->GetStaticMethodID(Sdk(env), "newHost", "()Leng/platform/ChannelHost;"));
    ASSERT_NE(host, nullptr);
    auto jni = std::make_unique<eng::JniHost>(testing_jvm::Vm(), host);
    ASSERT_TRUE(jni->hasActivity());
    ASSERT_TRUE(jni->callbacksRegistered());
    eng::Host::Set(std::move(jni));
    sh::ZQRewardManager::rewardAction = nullptr;
  }
  void TearDown() override {
    sh::ZQRewardManager::rewardAction = nullptr;
    engine_.reset();
  }
  int Money() { return sh::Economy::instance().money(); }
  // The HUD's offer: its window manager grants 500.
  void Offer() {
    if (!windows_) windows_ = &eng::CreateObject("HUD").AddComponent<sh::CanvasManager>();
    windows_->GetCoinsForRewarded();
  }

  std::unique_ptr<eng::Engine> engine_;
  eng::Ref<sh::CanvasManager> windows_;
};

TEST_F(ChannelJni, EveryMethodOfTheHostIsThereByName) {
  JNIEnv* env = testing_jvm::Env();
  eng::LogCapture log;
  for (const char* m : {"ShowADOnPlay", "ShowADOnAnyWhere", "ShowADOnStart", "ShowADOnSetting", "ShowADOnFinish",
                        "ShowADOnPause", "ShowADOnBack", "ShowOPPO", "ShowVIVO", "ShowOV", "Show233", "ShowSanXing",
                        "ShowTestNative", "ShowTestChaPing", "ShowTestTable", "MoreGame", "Policy"})
    EXPECT_TRUE(sh::ZQADManager::ShowAD(m)) << m;
  for (const char* m : {"SetEmail", "SetMoreGame", "SetPolicy"})
    EXPECT_TRUE(sh::ZQADManager::ShowAD(m, "ZQ_EmailManager", "setEmail", "t")) << m;
  EXPECT_FALSE(log.Contains("没有实现"));
  EXPECT_FALSE(sh::ZQADManager::ShowAD("ShowNothing"));
  EXPECT_TRUE(log.Has("接口：ShowNothing()没有实现"));
  const std::string calls = Calls(env);
  EXPECT_NE(calls.find("ShowADOnPlay()\nShowADOnAnyWhere()\nShowADOnStart()"), std::string::npos);
  EXPECT_NE(calls.find("SetPolicy(ZQ_EmailManager,setEmail,t)"), std::string::npos);

  // The account deletion is answered to the log-out button.
  auto& clean = eng::CreateObject("ZQ_LogOutButton").AddComponent<sh::CleanPackageData>();
  eng::ui::PointerEventData data;
  clean.OnPointerClick(data);
  log.Clear();
  engine_->Frame();
  EXPECT_FALSE(log.Contains("dropped"));
  EXPECT_FALSE(log.Contains("no handler"));
  // GameExit is only handed on: the publisher's SDK decides.
  sh::ZQADManager::GameExit();
  EXPECT_FALSE(engine_->quitRequested());
}

TEST_F(ChannelJni, TheRewardedVideoPaysOnceWhenConfirmedOnceOrTwice) {
  JNIEnv* env = testing_jvm::Env();
  const int start = Money();
  Offer();
  EXPECT_EQ(Calls(env), "ShowVideo(ZQ_RewardManager,RewardCallBack,)");
  Reward(env, 1);
  ASSERT_TRUE(FramesUntil(*engine_, [&] { return Money() == start + 500; }));

  Offer();
  Reward(env, 2);  // the SDK reports twice: the host sends only the first
  RewardAgain(env);  // and a host that answers again anyway
  engine_->RunFrames(5);
  EXPECT_EQ(Money(), start + 1000);
}

TEST_F(ChannelJni, ANeverConfirmedRewardStaysPendingUntilTheNextOffer) {
  JNIEnv* env = testing_jvm::Env();
  const int start = Money();
  Offer();
  engine_->RunFrames(30);
  EXPECT_EQ(Money(), start);
  EXPECT_TRUE(static_cast<bool>(sh::ZQRewardManager::rewardAction));
  int other = 0;
  sh::ZQADManager::ShowVideo([&] { other += 1; });  // replaces the pending reward
  Reward(env, 1);
  ASSERT_TRUE(FramesUntil(*engine_, [&] { return other == 1; }));
  EXPECT_EQ(Money(), start);
}

}  // namespace
