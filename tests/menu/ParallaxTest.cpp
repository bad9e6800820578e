// The parallax background: items shifted against the camera and wrapped, the holder scaled with
// the zoom; the sprite strip's scroll and wrap; the strip follower; the scrolling texture.
#include <gtest/gtest.h>

#include <vector>

#include "camera_fx/CameraParallax.h"
#include "camera_fx/MoveTexture.h"
#include "camera_fx/SpriteCycle.h"
#include "camera_fx/SpriteCycleParallax.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/menu/MenuFixture.h"

namespace menutest {
namespace {

class ParallaxTest : public MenuFixture {
 protected:
  // A camera of size 5 with a holder and two items: factor 0.1 and factor 0.
  void BuildCameraWithItems() {
    engine_->scenes().LoadSceneNow("Parallax", [this](eng::Scene&) {
      eng::GameObject& camObject = eng::CreateObject("Camera");
      camObject.transform().SetPosition({0, 0, -10});
      cam_ = &camObject.AddComponent<eng::Camera>();
      cam_->orthographicSize = 5;
      eng::GameObject& holder = eng::CreateObject("Holder", &camObject.transform());
      parallax_ = &camObject.AddComponent<sh::CameraParallax>();
      parallax_->itemsHolder = &holder;
      for (float factor : {0.1f, 0.f}) {
        eng::GameObject& item = eng::CreateObject("item", &holder.transform());
        sh::ParallaxItem p;
        p.root = &item;
        p.scrollFactor = factor;
        p.clampBoxBounds = {4, 2};
        parallax_->items.push_back(p);
      }
    });
    engine_->Frame();
  }
  eng::Vec3 ItemPos(int i) { return parallax_->items[static_cast<size_t>(i)].root->transform().localPosition(); }
  void SetItemX(int i, float x) {
    auto& t = parallax_->items[static_cast<size_t>(i)].root->transform();
    t.SetLocalPosition({x, 0, 100});
  }
  void MoveCamera(eng::Vec3 by) {
    cam_->transform().SetPosition(cam_->transform().position() + by);
    engine_->Frame();
  }

  eng::Camera* cam_ = nullptr;
  sh::CameraParallax* parallax_ = nullptr;
};

TEST_F(ParallaxTest, CreationDoublesItemsAndPlacesThemAroundTheView) {
  BuildCameraWithItems();
  const float a = cam_->aspect();
  for (const auto& item : parallax_->items) {
    EXPECT_FLOAT_EQ(item.root->transform().localScale().x, 2.f);
    EXPECT_FLOAT_EQ(item.clampBoxStartBounds.x, 8.f);
    const eng::Vec3 p = item.root->transform().localPosition();
    EXPECT_GE(p.x, -5 * a - 8);
    EXPECT_LE(p.x, 5 * a + 8);
    EXPECT_LE(std::fabs(p.y), 0.5f * (5 + 4) + 1e-4f);
  }
  EXPECT_FLOAT_EQ(parallax_->defaultCamOrthSize, 5.f);
  EXPECT_FLOAT_EQ(parallax_->maxLocalCorner.y, 5.f);
}

TEST_F(ParallaxTest, ItemsMoveAgainstTheCameraByTheirFactorAndStillCamerasMoveNothing) {
  BuildCameraWithItems();
  SetItemX(0, 1);
  SetItemX(1, 1);
  engine_->Frame();  // the camera did not move
  EXPECT_FLOAT_EQ(ItemPos(0).x, 1.f);
  EXPECT_FLOAT_EQ(ItemPos(0).z, 100.f);
  MoveCamera({0.5f, 0.2f, 0});
  // k = 10 x 0.1 = 1: the item moves back by the camera's movement; factor 0 stays on screen.
  EXPECT_NEAR(ItemPos(0).x, 0.5f, 1e-4f);
  EXPECT_NEAR(ItemPos(1).x, 1.f, 1e-5f);
}

TEST_F(ParallaxTest, ItemsWrapToTheOtherSideOnceAQuarterOfTheirBoundIsPastTheEdge) {
  BuildCameraWithItems();
  const float right = parallax_->maxLocalCorner.x, left = parallax_->minLocalCorner.x;
  // The camera moves left (motion.x > 0): an item near the right edge passes it and jumps left.
  SetItemX(0, right + 1.9f);  // a quarter of the doubled bound is 2
  MoveCamera({-0.05f, 0, 0});
  EXPECT_NEAR(ItemPos(0).x, right + 1.95f, 1e-4f) << "not yet past";
  MoveCamera({-0.1f, 0, 0});
  EXPECT_NEAR(ItemPos(0).x, left - 2.f, 1e-4f);
  // The mirror rule with the camera moving right.
  SetItemX(0, left - 1.9f);
  MoveCamera({0.2f, 0, 0});
  EXPECT_NEAR(ItemPos(0).x, right + 2.f, 1e-4f);
}

TEST_F(ParallaxTest, ZoomingOutTwiceScalesTheHolderAndDoublesTheWrapBounds) {
  BuildCameraWithItems();
  const eng::Vec3 corner = parallax_->maxLocalCorner;
  cam_->orthographicSize = 10;
  engine_->Frame();
  EXPECT_FLOAT_EQ(parallax_->itemsHolder->transform().localScale().x, 2.f);
  EXPECT_FLOAT_EQ(parallax_->items[0].clampBoxBounds.x, 16.f);
  EXPECT_FLOAT_EQ(parallax_->items[0].clampBoxBounds.y, 8.f);
  // In holder units the view box stays: items keep wrapping at the same place on screen.
  EXPECT_FLOAT_EQ(parallax_->maxLocalCorner.x, corner.x);
}

class SpriteCycleTest : public MenuFixture {
 protected:
  sh::SpriteCycle& ThreeSprites() {
    sh::SpriteCycle* cycle = nullptr;
    engine_->scenes().LoadSceneNow("Strip", [&](eng::Scene&) {
      eng::GameObject& strip = eng::CreateObject("Strip");
      cycle = &strip.AddComponent<sh::SpriteCycle>();
      for (int i = 0; i < 3; ++i) {
        auto& s = eng::CreateObject("s", &strip.transform()).AddComponent<eng::SpriteRenderer>();
        s.size = {4, 1};
        cycle->spriteRenderers.emplace_back(&s);
      }
    });
    return *cycle;
  }
  static std::vector<float> Xs(const sh::SpriteCycle& c) {
    std::vector<float> out;
    for (const auto& s : c.spriteRenderers) out.push_back(s->transform().localPosition().x);
    return out;
  }
};

TEST_F(SpriteCycleTest, ScrollsByThePositionModuloTheWidthAndWraps) {
  sh::SpriteCycle& c = ThreeSprites();
  EXPECT_FLOAT_EQ(c.totalWidth, 12.f);
  struct Case {
    float position, offset;
    std::vector<float> xs;
  };
  const Case cases[] = {
      {0, 0, {0, 4, 8}},
      {14, 0, {2, 6, 10}},
      {10, 0, {10, 2, 6}},  // the second and third pass 12 and come back
      {-2, 0, {-2, 2, 6}},  // partly left of the strip: still shown there
      {-5, 0, {7, -1, 3}},  // the first passes its own width left of 0 and goes to the far end
      {0, 0.5f, {-6, -2, 2}},
  };
  for (const Case& k : cases) {
    c.offset = k.offset;
    c.SetPosition(k.position);
    const auto xs = Xs(c);
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(xs[i], k.xs[i], 1e-4f) << "position " << k.position << " sprite " << i;
  }
  c.offset = 0;
  c.transform().SetLocalScale({2, 1, 1});
  c.SetPosition(28);  // 28 / scale 2 = 14
  EXPECT_NEAR(Xs(c)[0], 2.f, 1e-4f);
  EXPECT_FLOAT_EQ(c.position(), 14.f);
}

TEST_F(SpriteCycleTest, TheFollowerScrollsTheStripByItsTargetAndLiftsIt) {
  sh::SpriteCycle& c = ThreeSprites();
  eng::GameObject& target = eng::CreateObject("Target");
  auto& follower = c.gameObject().AddComponent<sh::SpriteCycleParallax>();
  follower.target = &target;
  follower.factor = {-0.5f, 0.25f};
  target.transform().SetPosition({-28, 8, 0});
  engine_->Frame();
  EXPECT_FLOAT_EQ(c.position(), 14.f);
  EXPECT_NEAR(Xs(c)[0], 2.f, 1e-4f);
  EXPECT_FLOAT_EQ(c.transform().localPosition().y, 2.f);
}

TEST_F(SpriteCycleTest, MoveTextureScrollsTheMeshTextureByItsSpeed) {
  engine_->scenes().LoadSceneNow("Water", [](eng::Scene&) {});
  eng::GameObject& o = eng::CreateObject("Water");
  auto& mesh = o.AddComponent<eng::MeshRenderer>();
  const std::vector<uint8_t> pixels(4 * 4 * 4, 255);
  mesh.texture = eng::Texture::FromRGBA(4, 4, pixels);
  mesh.mesh = eng::Mesh::Strip(4, 1, 2);
  auto& move = o.AddComponent<sh::MoveTexture>();
  engine_->RunGameSeconds(1.0);
  EXPECT_NEAR(move.offset, 0.1f, 0.01f);
  EXPECT_NEAR(mesh.textureOffset.x, move.offset, 1e-6f);
}

}  // namespace
}  // namespace menutest
