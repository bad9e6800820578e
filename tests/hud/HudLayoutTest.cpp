// The HUD's controls keep clear of the world and of each other at 16:9, 4:3 and a tall phone
// shape, in a window resized while playing level 0.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "camera_fx/CameraFollow.h"
#include "content/ui/HudLayout.h"
#include "engine/physics/Collider.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "levels/MapEditorManager.h"
#include "levels/Ramp.h"
#include "tests/levels/LevelScene.h"
#include "ui/InGameCanvas.h"

namespace hudtest {
namespace {

namespace hud = sh::content::hud;
using sh::InGameCanvas;

struct Box {
  float x0, y0, x1, y1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
  Box Clip(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

std::string Describe(const Box& b) {
  return "(" + std::to_string(static_cast<int>(b.x0)) + ", " + std::to_string(static_cast<int>(b.y0)) + ") - (" +
         std::to_string(static_cast<int>(b.x1)) + ", " + std::to_string(static_cast<int>(b.y1)) + ")";
}

struct Shape {
  const char* name;
  int width, height;
};
const Shape kShapes[] = {{"16:9", 1280, 720}, {"4:3", 800, 600}, {"tall phone", 1560, 720}};

struct Named {
  std::string name;
  Box box;
};

class HudLayout : public leveltest::LevelScene {
 protected:
  static Box ScreenBox(eng::GameObject& o) {
    auto c = eng::ui::RectTransform::Of(o).GetScreenCorners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto p : c) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
  }
  static Box Screen() {
    const auto* cam = eng::Camera::main();
    return {0, 0, static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
  }
  // Every control of the layout on screen now and settled (a control fading in or out, as the
  // map edit button gives way to the jump button, is between two layouts).
  static std::vector<Named> Controls() {
    std::vector<Named> out;
    eng::GameObject& canvas = InGameCanvas::instance->gameObject();
    for (const hud::Slot& slot : hud::kSlots)
      for (eng::ui::RectTransform* t : canvas.GetComponentsInChildren<eng::ui::RectTransform>(false)) {
        eng::GameObject& o = t->gameObject();
        if (o.name() != slot.name || !o.activeInHierarchy()) continue;
        const auto* look = o.GetComponent<eng::ui::Graphic>();
        if (look && look->alpha() < 0.99f) continue;
        out.push_back({slot.name, ScreenBox(o)});
      }
    return out;
  }
  static Box Project(eng::Vec3 min, eng::Vec3 max) {
    const auto* cam = eng::Camera::main();
    eng::Vec3 a = cam->WorldToScreenPoint(min), b = cam->WorldToScreenPoint(max);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  static Box BoundsOf(eng::GameObject& o) {
    bool any = false;
    eng::Vec3 lo, hi;
    for (eng::Collider* c : o.GetComponentsInChildren<eng::Collider>(false)) {
      const eng::Bounds b = c->bounds();
      const eng::Vec3 a = b.min(), z = b.max();
      lo = any ? eng::Vec3{std::min(lo.x, a.x), std::min(lo.y, a.y), 0} : a;
      hi = any ? eng::Vec3{std::max(hi.x, z.x), std::max(hi.y, z.y), 0} : z;
      any = true;
    }
    return Project(lo, hi);
  }
  // What the player must see of the world: the vehicle with its riders, the ramp, the barrier
  // and the road's surface ahead of the vehicle up to the ramp.
  static std::vector<Named> World() {
    std::vector<Named> out;
    out.push_back({"vehicle", BoundsOf(Vehicle().gameObject())});
    out.push_back({"rider", BoundsOf(Player().gameObject())});
    sh::Ramp& ramp = *sh::MapEditorManager::instance->ramp;
    const eng::Collider* slope = ramp.rampSlope->GetComponent<eng::Collider>();
    // The ramp's running surface ahead of the vehicle (what it has climbed is behind it), from
    // its foot to its top at the barrier, in short pieces.
    const float behind = Vehicle().transform().position().x - 2;
    const eng::Vec3 foot = slope->bounds().min(), top = slope->bounds().max();
    constexpr int kPieces = 12;
    for (int i = 0; i < kPieces; ++i) {
      const eng::Vec3 a = foot + (top - foot) * (static_cast<float>(i) / kPieces);
      const eng::Vec3 b = foot + (top - foot) * (static_cast<float>(i + 1) / kPieces);
      if (b.x >= behind) out.push_back({"ramp", Project({a.x, a.y - 0.15f, 0}, {b.x, b.y + 0.15f, 0})});
    }
    out.push_back({"barrier", BoundsOf(*ramp.rampBarrier)});
    const float to = slope->bounds().min().x;
    if (behind < to) out.push_back({"road", Project({behind, -0.25f, 0}, {to, 0.25f, 0})});
    return out;
  }
  // Every control apart from every other and from what the world shows on screen.
  static void ExpectClear(const std::string& when) {
    const Box screen = Screen();
    const auto controls = Controls();
    for (size_t i = 0; i < controls.size(); ++i) {
      EXPECT_TRUE(controls[i].box.Inside(screen)) << when << ": " << controls[i].name << " leaves the screen "
                                                  << Describe(controls[i].box);
      for (size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_FALSE(controls[i].box.Overlaps(controls[j].box))
            << when << ": " << controls[i].name << " " << Describe(controls[i].box) << " overlaps "
            << controls[j].name << " " << Describe(controls[j].box);
    }
    for (const Named& w : World()) {
      const Box seen = w.box.Clip(screen);
      if (seen.Empty()) continue;
      for (const Named& c : controls)
        EXPECT_FALSE(c.box.Overlaps(seen)) << when << ": " << c.name << " " << Describe(c.box) << " covers the "
                                           << w.name << " " << Describe(seen);
    }
  }
  // Saves the frame (SH_SCREENSHOT_DIR, else the temporary folder) to look at.
  static void Shoot(const std::string& name) {
    const char* env = std::getenv("SH_SCREENSHOT_DIR");
    std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(eng::RenderDevice::Get()->SaveScreenshot((dir / ("hud-level-" + name + ".png")).string()));
  }
  static std::string FileName(const Shape& s) {
    std::string n = s.name;
    for (char& c : n)
      if (c == ' ' || c == ':') c = '-';
    return n;
  }
  void Resize(const Shape& s) {
    eng::RenderDevice::Get()->SetSize(s.width, s.height);
    engine_->Frame();
    ASSERT_EQ(eng::Camera::main()->pixelWidth(), s.width) << s.name;
    ASSERT_EQ(eng::Camera::main()->pixelHeight(), s.height) << s.name;
  }
};

TEST_F(HudLayout, ControlsKeepClearOfTheRoadRampBarrierAndEachOtherInAWindowResizedWhilePlaying) {
  LoadLevel0();
  for (const Shape& s : kShapes) {
    Resize(s);
    engine_->RunFrames(30);
    ExpectClear(std::string("pre-play at ") + s.name);
  }
  // The approach: the shape changes every half second until a wheel breaks on the barrier.
  eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);
  int frame = 0;
  while (!AnyWheelDetached() && frame < 60 * 20) {
    if (frame % 30 == 0) Resize(kShapes[(frame / 30) % 3]);
    engine_->Frame();
    if (frame >= 60 && frame < 150 && frame % 30 == 15) Shoot("drive-" + FileName(kShapes[(frame / 30) % 3]));
    if (++frame % 3 == 0)
      ExpectClear(std::string("approach at ") + kShapes[((frame - 1) / 30) % 3].name + ", frame " + std::to_string(frame) +
                  ", camera y " + std::to_string(eng::Camera::main()->transform().position().y) + ", size " +
                  std::to_string(eng::Camera::main()->orthographicSize));
    if (HasFailure()) return;
  }
  EXPECT_TRUE(AnyWheelDetached());
}

TEST_F(HudLayout, MapEditOverviewShowsTheVehicleAndTheRampAboveTheControls) {
  LoadLevel0();
  for (const Shape& s : kShapes) {
    Resize(s);
    InGameCanvas::instance->SwitchToMapEditMode();
    engine_->RunGameSeconds(2);
    ASSERT_EQ(InGameCanvas::instance->canvasState, sh::GameCanvasState::map_edit) << s.name;
    const Box screen = Screen();
    for (const Named& w : World()) {
      if (w.name == "road") continue;
      EXPECT_TRUE(w.box.Inside(screen)) << s.name << ": the " << w.name << " " << Describe(w.box) << " is off screen";
    }
    // Every height the slider gives keeps the ramp in view and clear.
    for (float height : {0.f, 1.f}) {
      InGameCanvas::instance->rampHeightSlider->SetValue(height);
      engine_->Frame();
      ExpectClear(std::string("map edit at ") + s.name + ", ramp " + std::to_string(height));
    }
    Shoot("mapedit-" + FileName(s));
    InGameCanvas::instance->SwitchBackToPrePlayMode();
    engine_->RunGameSeconds(2);
  }
}

// The map edit overview in the two languages the HUD translates, at 16:9.
TEST_F(HudLayout, MapEditPicturesInRussianAndChinese) {
  for (const char* lang : {"ru", "zh"}) {
    ASSERT_TRUE(eng::SystemInfo::SetLanguageOverride(lang));
    LoadLevel0();
    InGameCanvas::instance->SwitchToMapEditMode();
    engine_->RunGameSeconds(2);
    Shoot(std::string("mapedit-") + lang);
  }
  eng::SystemInfo::SetLanguageOverride("");
}

}  // namespace
}  // namespace hudtest
