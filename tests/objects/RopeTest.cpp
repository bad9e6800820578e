// Ropes of links between bodies: a rope hangs on while one end holds, and is removed once both
// ends are gone (its links have no colliders: nothing would ever catch them).
#include "content/levels/Props.h"
#include "levels/LooseRope.h"
#include "tests/objects/ObjectScene.h"

namespace objects_test {
namespace {

class RopeTest : public ObjectScene {};

eng::Rigidbody& Weight(const char* name, eng::Vec3 at) {
  eng::GameObject& o = eng::CreateObject(name);
  o.transform().SetPosition(at);
  o.AddComponent<eng::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  return o.AddComponent<eng::Rigidbody>();
}

int Ropes() {
  int n = 0;
  eng::Engine::Get().ForEachObjectOfType<sh::LooseRope>([&](sh::LooseRope&) { ++n; });
  return n;
}

TEST_F(RopeTest, ARopeStaysWhileAnEndHoldsAndGoesWithBothEnds) {
  Ground();
  struct Case {
    const char* what;
    bool destroyUpper, destroyLower;
    int ropesLeft;
  };
  const Case cases[] = {
      {"both ends hold", false, false, 1},
      {"the upper body is gone: the rope hangs from the lower one", true, false, 1},
      {"the lower body is gone: the rope hangs from the upper one", false, true, 1},
      {"both are gone", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Rigidbody& upper = Weight("upper", {0, 12, 0});
    upper.SetIsKinematic(true);
    eng::Rigidbody& lower = Weight("lower", {0, 9, 0});
    content::levels::Rope(upper, {0, -0.25f, 0}, lower, {0, 0.25f, 0}, 3);
    RunSeconds(0.2);
    ASSERT_EQ(Ropes(), 1);
    if (c.destroyUpper) eng::Destroy(&upper.gameObject());
    if (c.destroyLower) eng::Destroy(&lower.gameObject());
    RunSeconds(0.5);
    EXPECT_EQ(Ropes(), c.ropesLeft);
    if (!c.destroyUpper) eng::Destroy(&upper.gameObject());
    if (!c.destroyLower) eng::Destroy(&lower.gameObject());
    RunSeconds(0.1);
    EXPECT_EQ(Ropes(), 0);
  }
  // Hung from a point of the world, a rope holds even with its body gone.
  eng::Rigidbody& puppet = Weight("puppet", {3, 8, 0});
  content::levels::Rope({3, 11}, puppet, {0, 0.25f, 0}, 4);
  RunSeconds(0.2);
  eng::Destroy(&puppet.gameObject());
  RunSeconds(0.5);
  EXPECT_EQ(Ropes(), 1);
}

}  // namespace
}  // namespace objects_test
