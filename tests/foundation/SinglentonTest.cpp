/*
 * Checks how a singleton class finds, creates, counts and forgets its instance. An instance placed
 * in a scene is used as it is; without one, instance() logs a warning and makes a persistent
 * object under a holder shared by all such classes. The first instance to wake gets the
 * AwakeSinglenton notice, both as a virtual call and as a message to its object.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/SinglentonBehaviour.h"

using namespace eng;

namespace sh::testing {

struct Manager : SinglentonBehaviour<Manager> {
  int awakeNotices = 0;
  void AwakeSinglenton() override { ++awakeNotices; }
};

// A plain component beside a singleton hears the notice through its message.
struct Listener : Component {
  int heard = 0;
  void Awake() override {
    // Registering in Awake is early enough only if this component is added before the singleton,
    // because the message is sent once, as the singleton wakes.
    RegisterMessage("AwakeSinglenton", [this](const std::string&) { ++heard; });
  }
};

struct Other : SinglentonBehaviour<Other> {};

TEST(Singlenton, InstanceIfExistNeverCreatesInstanceCreatesHolderOnce) {
  Engine engine;
  LogCapture log;
  EXPECT_EQ(Manager::InstanceIfExist(), nullptr);
  // The lookup includes inactive objects, so a hidden holder would be noticed too.
  EXPECT_EQ(engine.FindObject("AutoSinglentons", true), nullptr);

  Manager& m = Manager::instance();
  EXPECT_TRUE(log.Has(LogLevel::Warning, "Create singlenton : sh::testing::Manager"));
  GameObject* holder = engine.FindObject("AutoSinglentons");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(m.gameObject().name(), "Manager");
  EXPECT_EQ(m.transform().parent(), &holder->transform());
  EXPECT_TRUE(engine.IsPersistent(m.gameObject()));
  EXPECT_EQ(&Manager::instance(), &m);
  EXPECT_EQ(Manager::InstanceIfExist(), &m);
  EXPECT_EQ(m.awakeNotices, 1);

  // A second class shares the holder.
  Other& o = Other::instance();
  EXPECT_EQ(o.transform().parent(), &holder->transform());
  int holders = 0;
  // The comparison adds 1 for each root with the holder's name, so a second holder would make the
  // sum 2.
  for (GameObject* r : engine.FindAllRoots()) holders += r->name() == "AutoSinglentons";
  EXPECT_EQ(holders, 1);
  // One warning for Manager and one for Other; the repeated instance() calls add none.
  EXPECT_EQ(log.Count("Create singlenton"), 2);
}

TEST(Singlenton, SceneInstanceIsFoundAndDuplicateIsReportedButKept) {
  Engine engine;
  LogCapture log;
  GameObject& a = CreateObject("a");
  Listener& listener = a.AddComponent<Listener>();
  Manager& first = a.AddComponent<Manager>();
  EXPECT_EQ(listener.heard, 1);
  EXPECT_EQ(first.awakeNotices, 1);

  GameObject& b = CreateObject("b");
  Manager& second = b.AddComponent<Manager>();
  EXPECT_TRUE(log.Has(LogLevel::Error, "More than one instance of SinglentonBehaviourManager"));
  EXPECT_EQ(&Manager::instance(), &first);
  // The duplicate is counted although it is never notified and never becomes the instance.
  EXPECT_EQ(Manager::globalInstanceCount(), 2);
  EXPECT_EQ(second.awakeNotices, 0);

  // Destroying the duplicate lowers the count and keeps the first.
  Destroy(&b);
  // Destroy takes effect during the frame, so the count can only be checked afterwards.
  engine.Frame();
  EXPECT_EQ(Manager::globalInstanceCount(), 1);
  EXPECT_EQ(&Manager::instance(), &first);
  EXPECT_FALSE(log.Contains("Create singlenton"));

  // When the last one dies the class forgets it; the next ask creates a persistent one.
  Destroy(&a);
  engine.Frame();
  EXPECT_EQ(Manager::globalInstanceCount(), 0);
  EXPECT_EQ(Manager::InstanceIfExist(), nullptr);
  Manager& made = Manager::instance();
  EXPECT_EQ(made.awakeNotices, 1);
  EXPECT_TRUE(engine.IsPersistent(made.gameObject()));
}

TEST(Singlenton, InstanceDiesWithItsSceneAndTheNextSceneOneIsUsed) {
  Engine engine;
  Manager* inFirst = nullptr;
  engine.scenes().LoadSceneNow("one", [&](Scene&) { inFirst = &CreateObject("m").AddComponent<Manager>(); });
  EXPECT_EQ(&Manager::instance(), inFirst);
  Manager* inSecond = nullptr;
  // Loading "two" destroys the non-persistent manager of "one", so the new one is the first of its
  // class again and no duplicate is counted.
  engine.scenes().LoadSceneNow("two", [&](Scene&) { inSecond = &CreateObject("m").AddComponent<Manager>(); });
  EXPECT_EQ(&Manager::instance(), inSecond);
  EXPECT_EQ(Manager::globalInstanceCount(), 1);
}

}  // namespace sh::testing
