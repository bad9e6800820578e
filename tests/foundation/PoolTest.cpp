/*
 * Exercises a keyed object pool and the scene-wide pool that builds clones from templates and
 * keeps them for reuse. Objects enter through Push, which leaves them inactive, and come back
 * active through Pop, chosen by group, by exact type or by predicate. The PoolManager tests drive
 * a local pool directly, while the ScenePoolManager ones start at PopOrCreate and let each clone
 * push itself back to the group named after its template. Every test builds its Engine before it
 * creates objects or asks for the manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/ScenePoolManager.h"

using namespace eng;
using sh::PoolManager;
using sh::ScenePoolManager;
using sh::ScenePoolObject;

namespace {

// Dust and Spark add nothing to the base and differ only in type, which is what the typed pops
// have to tell apart.
struct Dust : ScenePoolObject {};
struct Spark : ScenePoolObject {};

// The build function puts a Dust on whatever root it is given, and the template's name later
// serves as the clone's group.
Prefab DustPrefab(std::string name = "Dust") {
  return Prefab{std::move(name), [](GameObject& root) { root.AddComponent<Dust>(); }};
}

// A free object pushed into the pool under its own name.
Dust& NewDust(const std::string& name) {
  auto& d = CreateObject(name).AddComponent<Dust>();
  return d;
}

}  // namespace

TEST(PoolManager, LimitCountsGroupsNotObjects) {
  Engine engine;
  LogCapture log;
  PoolManager<std::string, ScenePoolObject> pool(32);
  // Each key is new, so the 30 pushes make 30 groups of one object each.
  for (int g = 0; g < 30; ++g) pool.Push("g" + std::to_string(g), NewDust("g" + std::to_string(g)));
  ASSERT_EQ(pool.InstanceCount(), 30);

  // With 30 groups a new group is accepted, and Push still reports false.
  Dust& accepted = NewDust("g30");
  EXPECT_FALSE(pool.Push("g30", accepted));
  EXPECT_EQ(pool.InstanceCount(), 31);
  EXPECT_FALSE(accepted.gameObject().activeSelf()) << "a pushed object waits inactive";

  // With 31 groups every push is refused, even into an existing group.
  Dust& refused = NewDust("g0");
  // There is room only while groups + 1 stays below the limit: 30 + 1 < 32 let "g30" in, while 31
  // + 1 < 32 fails here.
  pool.Push("g0", refused);
  EXPECT_EQ(pool.objects["g0"].size(), 1u);
  EXPECT_TRUE(log.Has("Failed push!"));
  // A refused object is destroyed, not left stray in the scene, but it only disappears when the
  // next frame runs.
  EXPECT_TRUE(refused.destroying());
  engine.Frame();
  EXPECT_EQ(engine.FindObject("g0", true) != nullptr, true) << "only the refused object goes";
  // The cache counts distinct types, so 31 pooled Dusts make a single entry.
  EXPECT_EQ(pool.CacheCount(), 1);
}

TEST(PoolManager, PopsByGroupByTypeAndByPredicate) {
  Engine engine;
  PoolManager<std::string, ScenePoolObject> pool(32);
  auto& a = NewDust("A");
  auto& spark = CreateObject("A").AddComponent<Spark>();
  auto& b = NewDust("B");
  // The Spark goes in first, so the pop of a Dust from "A" has to pass over it.
  pool.Push("A", spark);
  pool.Push("A", a);
  pool.Push("B", b);

  // By group: the first that is the asked type; the group goes once empty.
  EXPECT_EQ(pool.Pop<Dust>("A"), &a);
  EXPECT_TRUE(a.gameObject().activeSelf());
  EXPECT_EQ(pool.Pop<Dust>("A"), nullptr);
  // Asking for the base type matches the Spark; with it the group's last object leaves and the
  // group is removed.
  EXPECT_EQ(pool.Pop<ScenePoolObject>("A"), &spark);
  EXPECT_FALSE(pool.Contains("A"));
  EXPECT_EQ(pool.Pop<Dust>("missing"), nullptr);

  // By exact type: the group stays even when emptied.
  EXPECT_EQ(pool.Pop<Dust>(), &b);
  EXPECT_TRUE(pool.Contains("B"));
  EXPECT_TRUE(pool.objects["B"].empty());
  EXPECT_EQ(pool.Pop<Dust>(), nullptr);
  // The Spark left through its group and b through its type, yet both type entries are gone:
  // either way out updates the index.
  EXPECT_EQ(pool.CacheCount(), 0);

  // By predicate.
  auto& c = NewDust("C");
  auto& d = NewDust("D");
  pool.Push("C", c);
  pool.Push("D", d);
  // c was pushed earlier, so getting d shows that the predicate decides and not the order.
  EXPECT_EQ(pool.Pop<Dust>([](const Dust& x) { return x.gameObject().name() == "D"; }), &d);
  EXPECT_EQ(pool.Pop<Dust>([](const Dust&) { return false; }), nullptr);
  EXPECT_EQ(pool.Pop<Spark>([](const Spark&) { return true; }), nullptr);
}

TEST(PoolManager, ClearKeepsTheTypeIndexButNothingCanBePopped) {
  Engine engine;
  PoolManager<std::string, ScenePoolObject> pool(32);
  auto& a = NewDust("A");
  pool.Push("A", a);
  pool.Clear();
  EXPECT_EQ(pool.InstanceCount(), 0);
  EXPECT_EQ(pool.CacheCount(), 1);
  EXPECT_EQ(pool.Pop<Dust>(), nullptr);
  EXPECT_EQ(pool.Pop<Dust>("A"), nullptr);
}

TEST(PoolManager, DestroyedFreeObjectsAreSkipped) {
  Engine engine;
  PoolManager<std::string, ScenePoolObject> pool(32);
  auto& a = NewDust("A");
  auto& b = NewDust("A");
  pool.Push("A", a);
  pool.Push("A", b);
  // The object dies at once, with no frame in between, so the pool still holds the dead entry when
  // Pop runs.
  engine.DestroyImmediate(&a.gameObject());
  EXPECT_EQ(pool.Pop<Dust>(), &b);
}

TEST(ScenePoolManager, ClonesReturnToTheirTemplatesGroupAndAreReused) {
  Engine engine;
  auto& pools = ScenePoolManager::instance();
  Prefab dust = DustPrefab();

  Dust* first = pools.PopOrCreate<Dust>(dust, {1, 2, 0}, Rz(90));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "Dust");
  EXPECT_EQ(first->Group(), "Dust");
  EXPECT_TRUE(engine.IsPersistent(first->gameObject()));
  EXPECT_EQ(first->transform().position(), Vec3(1, 2, 0));
  EXPECT_TRUE(first->myTransform);

  // Push takes no argument here: the clone remembers its group from PopOrCreate.
  first->Push();
  EXPECT_TRUE(pools.Contains("Dust"));
  EXPECT_FALSE(first->gameObject().activeSelf());

  Dust* again = pools.PopOrCreate<Dust>(dust, {5, 0, 0}, Rz(45));
  EXPECT_EQ(again, first) << "the free clone is handed out again";
  EXPECT_TRUE(again->gameObject().activeSelf());
  EXPECT_EQ(again->transform().position(), Vec3(5, 0, 0));
  EXPECT_NEAR(Z(again->transform().rotation()), 45, 1e-3);

  // Another template with the same name shares the group.
  Prefab sameName{"Dust", [](GameObject& root) {
                    root.AddComponent<Dust>();
                    CreateObject("child", &root.transform());
                  }};
  again->Push();
  // The reused clone has no "child", since a free object is handed out before the template's build
  // function is used.
  EXPECT_EQ(pools.PopOrCreate<Dust>(sameName), first);

  // A pooled object survives a scene load.
  engine.scenes().LoadSceneNow("next", [](Scene&) {});
  EXPECT_TRUE(first->alive());
}

TEST(ScenePoolManager, SceneSetLimitIsUsed) {
  Engine engine;
  LogCapture log;
  ScenePoolManager* pools = nullptr;
  {
    Engine::BuildScope scope;
    pools = &CreateObject("pools").AddComponent<ScenePoolManager>();
    // With a limit of 2 a single group fills the pool: 0 + 1 < 2 allows the first push, 1 + 1 < 2
    // refuses the next.
    pools->maxInstanceCount = 2;
  }
  EXPECT_EQ(&ScenePoolManager::instance(), pools);
  EXPECT_TRUE(pools->CanPush());
  pools->PopOrCreate<Dust>(DustPrefab("one"))->Push();
  EXPECT_FALSE(pools->CanPush());
  Dust* two = pools->PopOrCreate<Dust>(DustPrefab("two"));
  two->Push();
  EXPECT_TRUE(log.Has("Failed push!"));
  EXPECT_TRUE(two->destroying());
}
