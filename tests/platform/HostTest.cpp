/*
 * Checks how the game reaches its host by method name and how the answers come back to scene
 * objects. A call returns at once with whether the host has the method, while an answer is queued
 * by object and method name and delivered by a later engine frame on the main thread. A Receiver
 * on a named object records what arrives, so the tests call first, run frames, then compare. The
 * current host and the desktop table are shared by the whole process, so each test selects or sets
 * up what it needs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/Host.h"
#include "engine/platform/ScriptedHost.h"
#include "tests/platform/Receiver.h"

using namespace eng;
using testing_platform::Receiver;

namespace {

// A publisher's method table, as a game hands it to the desktop stand-in.
DesktopHost::Settings Table() {
  DesktopHost::Settings s;
  // A call to a name outside this list returns false and logs "not offered". The lists below give
  // some of these names an effect beyond being accepted.
  s.offered = {"ShowADOnPlay", "ShowADOnAnyWhere", "ShowOPPO", "ShowTestChaPing", "MoreGame", "Policy",
               "ShowVideo", "SetEmail", "SetMoreGame", "CleanPackageData", "GameExit"};
  s.rewardedVideos = {"ShowVideo"};
  // A question is answered to the object and method named in the call. With no entry in answers
  // the value is "-1", as SetMoreGame shows below.
  s.questions = {"SetEmail", "SetMoreGame"};
  // The reply's target is fixed here as object, method and value, because the game calls this
  // method without arguments.
  s.replies["CleanPackageData"] = {"ZQ_LogOutButton", "CleanPackageCallBack", ""};
  s.quitMethods = {"GameExit"};
  s.rewardDelaySeconds = 1.0;
  return s;
}

}  // namespace

TEST(DesktopHost, IsTheDefaultAndConfirmsARewardedVideoAfterADelay) {
  // The stand-in panel itself is seen in the channel layer's screenshots; here nothing draws.
  DesktopHost::Settings table = Table();
  table.showVideoPanel = false;
  // Set before the first Host::Get of this test, so that the default host is made with this table.
  Host::ConfigureDesktop(table);
  Engine engine;  // headless: 60 frames are one real second
  auto& reward = CreateObject("ZQ_RewardManager").AddComponent<Receiver>();
  EXPECT_EQ(Host::Get().kind(), "desktop");
  LogCapture log;
  EXPECT_TRUE(Host::Get().Call("ShowVideo", "ZQ_RewardManager", "RewardCallBack", ""));
  EXPECT_TRUE(log.Has(LogLevel::Info, R"(Host ShowVideo("ZQ_RewardManager", "RewardCallBack", ""))"));
  // 50 frames are about 0.83 s, short of the 1 s delay. The 15 that follow bring it to about 1.08
  // s, so the answer must fall between the two checks.
  engine.RunFrames(50);
  EXPECT_TRUE(reward.got.empty());
  engine.RunFrames(15);
  EXPECT_EQ(reward.got, (std::vector<std::string>{"RewardCallBack()"}));
  engine.RunFrames(120);
  EXPECT_EQ(reward.got.size(), 1u);  // once per video
  // The table outlives the engine, so it is emptied for the tests that run after this one.
  Host::ConfigureDesktop({});
}

TEST(DesktopHost, WithoutATableItHasNoMethods) {
  Host::ConfigureDesktop({});
  Engine engine;
  LogCapture log;
  EXPECT_FALSE(Host::Get().Call("ShowVideo", "ZQ_RewardManager", "RewardCallBack", ""));
  EXPECT_TRUE(log.Contains("not offered"));
}

TEST(DesktopHost, AnswersTheControlQuestionsAndOffersOnlyTheHostsMethods) {
  Engine engine;
  DesktopHost::Settings settings = Table();
  settings.answers["SetEmail"] = "help";
  // Installs a host with its own settings directly, so the table given to ConfigureDesktop plays
  // no part here.
  Host::Set(std::make_unique<DesktopHost>(settings));
  auto& email = CreateObject("ZQ_EmailManager").AddComponent<Receiver>();
  auto& more = CreateObject("ZQ_MoreGameManager").AddComponent<Receiver>();
  auto& logout = CreateObject("ZQ_LogOutButton").AddComponent<Receiver>();
  EXPECT_TRUE(Host::Get().Call("SetEmail", "ZQ_EmailManager", "setEmail", "test"));
  EXPECT_TRUE(Host::Get().Call("SetMoreGame", "ZQ_MoreGameManager", "setMoreGame", "test"));
  EXPECT_TRUE(Host::Get().Call("CleanPackageData"));
  for (const char* m : {"ShowADOnPlay", "ShowADOnAnyWhere", "ShowOPPO", "ShowTestChaPing", "MoreGame", "Policy"})
    EXPECT_TRUE(Host::Get().Call(m)) << m;
  LogCapture log;
  EXPECT_FALSE(Host::Get().Call("ShowSomethingElse"));
  EXPECT_TRUE(log.Contains("not offered"));
  // One frame is enough for all three answers: the reward delay does not apply to questions and
  // fixed replies.
  engine.Frame();
  EXPECT_EQ(email.got, (std::vector<std::string>{"setEmail(help)"}));
  EXPECT_EQ(more.got, (std::vector<std::string>{"setMoreGame(-1)"}));
  EXPECT_EQ(logout.got, (std::vector<std::string>{"CleanPackageCallBack()"}));

  EXPECT_FALSE(engine.quitRequested());
  // The quit request is visible as soon as the call returns, with no frame in between.
  EXPECT_TRUE(Host::Get().Call("GameExit"));
  EXPECT_TRUE(engine.quitRequested());
}

TEST(Host, NoneImplementsNothingAndUnknownKindsAreRefused) {
  Engine engine;
  ASSERT_TRUE(Host::Select("none"));
  EXPECT_EQ(Host::Get().kind(), "none");
  EXPECT_FALSE(Host::Get().Call("ShowADOnPlay"));
  EXPECT_FALSE(Host::Get().Call("ShowVideo", "ZQ_RewardManager", "RewardCallBack", ""));
  // A refused kind must leave the current host in place, which the next line checks.
  EXPECT_FALSE(Host::Select("publisher"));
  EXPECT_EQ(Host::Get().kind(), "none");
  ASSERT_TRUE(Host::Select("desktop"));
  EXPECT_EQ(Host::Get().kind(), "desktop");
}

TEST(Host, CallbacksFromOtherThreadsArriveOnTheMainThreadInOrder) {
  Engine engine;
  auto scripted = std::make_unique<ScriptedHost>();
  // Taken before the pointer is moved into Host, which owns the object from then on. The test
  // still needs it to read the recorded calls.
  ScriptedHost& host = *scripted;
  std::vector<std::thread> senders;
  host.Implement("ShowVideo", [&](const HostCall& call) {
    // The thread captures its own copy of the call, since the reference may be gone once the
    // handler returns. The three arguments are object, method and value, so "500" comes back as
    // RewardCallBack(500).
    senders.emplace_back([call] { Host::SendCallback(call.args[0], call.args[1], call.args[2]); });
  });
  host.Implement("Flood");
  Host::Set(std::move(scripted));
  auto& reward = CreateObject("ZQ_RewardManager").AddComponent<Receiver>();
  auto& echo = CreateObject("echoes").AddComponent<Receiver>();

  EXPECT_TRUE(Host::Get().Call("ShowVideo", "ZQ_RewardManager", "RewardCallBack", "500"));
  EXPECT_FALSE(Host::Get().Call("ShowADOnPlay"));  // not scripted: the host lacks it
  constexpr int kThreads = 4, kEach = 200;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) Host::SendCallback("echoes", "echo", std::to_string(t) + ":" + std::to_string(i));
    });
  // Joining first means all 801 callbacks are queued before the frame, so a single frame has to
  // deliver every one of them.
  for (auto& s : senders) s.join();
  EXPECT_TRUE(reward.got.empty());  // nothing is delivered between frames
  engine.Frame();

  EXPECT_EQ(reward.got, (std::vector<std::string>{"RewardCallBack(500)"}));
  ASSERT_EQ(echo.got.size(), static_cast<size_t>(kThreads * kEach));
  std::vector<int> next(kThreads, 0);
  // In "echo(2:17)" the text from index 5 is "2:17)", where stoi stops at the colon and gives 2.
  // The text after the colon gives 17. Senders may interleave freely, so each has its own counter.
  for (const std::string& g : echo.got) {  // "echo(t:i)": each sender's order is kept
    const int t = std::stoi(g.substr(5));
    const int i = std::stoi(g.substr(g.find(':') + 1));
    EXPECT_EQ(i, next[t]++);
  }
  for (auto id : echo.threads) EXPECT_EQ(id, std::this_thread::get_id());
  // The refused call is recorded too, while callbacks sent through SendCallback are not calls and
  // leave no entry.
  EXPECT_EQ(host.calls(), (std::vector<HostCall>{{"ShowVideo", {"ZQ_RewardManager", "RewardCallBack", "500"}},
                                                {"ShowADOnPlay", {}}}));
  EXPECT_EQ(host.CountCalls("ShowVideo"), 1);
}

TEST(Host, CallbacksForMissingOrInactiveObjectsAreDroppedWithALogLine) {
  Engine engine;
  auto& hidden = CreateObject("hidden").AddComponent<Receiver>();
  hidden.gameObject().SetActive(false);
  Host::Get();  // a host is installed
  LogCapture log;
  Host::SendCallback("nobody", "RewardCallBack", "");
  // The object exists but is inactive, and it is reported in the same words as a missing one.
  Host::SendCallback("hidden", "RewardCallBack", "");
  engine.Frame();
  EXPECT_TRUE(hidden.got.empty());
  EXPECT_TRUE(log.Contains("missing object 'nobody'"));
  EXPECT_TRUE(log.Contains("missing object 'hidden'"));
}

TEST(Host, CallbacksWithoutAnEngineAreDropped) {
  { Engine engine; Host::Get(); }
  Host::SendCallback("ZQ_RewardManager", "RewardCallBack", "");  // no engine: must not crash
  Engine engine;
  auto& reward = CreateObject("ZQ_RewardManager").AddComponent<Receiver>();
  // With a host and a matching receiver now present, the frame would deliver the earlier callback
  // if it had been kept for the next engine.
  Host::Get();
  engine.Frame();
  EXPECT_TRUE(reward.got.empty());
}
