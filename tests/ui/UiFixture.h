#pragma once
// A headless engine with a render device, a 1280 x 720 canvas and helpers to build elements.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng::test {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    device_ = RenderDevice::Get();
    ASSERT_NE(device_, nullptr);
    ui::EventSystem::Get();
    canvas_ = &MakeCanvas("Canvas", 0);
  }
  void TearDown() override { engine_.reset(); }

  ui::Canvas& MakeCanvas(const std::string& name, int order, float match = 0) {
    GameObject& o = CreateObject(name);
    ui::RectTransform::Of(o);
    auto& c = o.AddComponent<ui::Canvas>();
    c.SetSortingOrder(order);
    o.AddComponent<ui::CanvasScaler>().matchWidthOrHeight = match;
    return c;
  }

  // An image centred at `pos` (canvas units from the parent's centre) of `size`.
  ui::Image& MakeImage(const std::string& name, Transform& parent, Vec2 pos, Vec2 size,
                       Color color = Color::white()) {
    GameObject& o = CreateObject(name, &parent);
    auto& rt = ui::RectTransform::Of(o);
    rt.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto& img = o.AddComponent<ui::Image>();
    img.SetColor(color);
    return img;
  }

  // The screen point of a canvas point given from the screen centre (scale 1 at 1280 x 720).
  static Vec2 Screen(Vec2 fromCentre) { return Vec2{640, 360} + fromCentre; }

  std::unique_ptr<Engine> engine_;
  RenderDevice* device_ = nullptr;
  ui::Canvas* canvas_ = nullptr;
};

}  // namespace eng::test
