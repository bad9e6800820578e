/*
 * Builds a small tree of UI objects once, in the constructor, then changes just its bar and
 * countdown text as time passes. The object keeps references to the root, the bar and the
 * countdown; the caller drives it by passing elapsed seconds to Show. Without a running engine
 * nothing is built, the references stay empty, and Show and the destructor leave the UI alone.
 */
#include "engine/platform/StandInVideo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

// The three 0.5 pairs centre the child in its parent, so `position` is an offset from the parent's
// middle.
GameObject& Child(const char* name, GameObject& parent, Vec2 position, Vec2 size) {
  GameObject& o = CreateObject(name, &parent.transform());
  ui::RectTransform::Of(o).Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  return o;
}

ui::Text& Caption(GameObject& parent, const char* name, const std::string& text, int size, Vec2 position, Color color) {
  // The box is 1.6 times the font size high, so a 44 point title gets 70.4 units.
  GameObject& o = Child(name, parent, position, {900, static_cast<float>(size) * 1.6f});
  auto& t = o.AddComponent<ui::Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = ui::TextAnchor::MiddleCenter;
  t.fontStyle = ui::FontStyle::Bold;
  t.SetColor(color);
  t.raycastTarget = false;
  return t;
}

}  // namespace

// A negative length becomes 0, which Show treats as already finished.
StandInVideo::StandInVideo(double seconds) : seconds_(std::max(seconds, 0.0)) {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  GameObject& root = engine->CreateObject("Desktop Host Video");
  engine->DontDestroyOnLoad(root);
  ui::RectTransform::Of(root);
  root.AddComponent<ui::Canvas>().SetSortingOrder(kSortingOrder);
  auto& scaler = root.AddComponent<ui::CanvasScaler>();
  scaler.referenceResolution = {1280, 720};
  scaler.matchWidthOrHeight = 0.5f;

  GameObject& screen = CreateObject("Screen", &root.transform());
  ui::RectTransform::Of(screen).Stretch();
  screen.AddComponent<ui::Image>().SetColor(Color::Hex(0x0B0F14));  // takes every press

  GameObject& frame = Child("Frame", screen, {0, 40}, {720, 405});
  auto& picture = frame.AddComponent<ui::Image>();
  picture.shape = ui::Image::Shape::RoundedRectangle;
  picture.cornerRadius = 16;
  picture.SetColor(Color::Hex(0x1F2A36));
  picture.outlineWidth = 3;
  picture.outlineColor = Color::Hex(0x3C4F63);
  picture.raycastTarget = false;
  GameObject& play = Child("Play", frame, {0, 30}, {120, 120});
  auto& disc = play.AddComponent<ui::Image>();
  disc.shape = ui::Image::Shape::Ellipse;
  disc.SetColor(Color::Hex(0xF5B301));
  disc.raycastTarget = false;
  Caption(play, "Glyph", "\xE2\x96\xB6", 64, {6, 0}, Color::Hex(0x0B0F14));  // U+25B6
  Caption(frame, "Title", "Rewarded video", 44, {0, -80}, Color::white());
  Caption(frame, "Note", "desktop stand-in for the publisher's video", 24, {0, -130}, Color::Hex(0xA8B8C8));

  GameObject& track = Child("Track", screen, {0, -230}, {720, 18});
  auto& back = track.AddComponent<ui::Image>();
  back.shape = ui::Image::Shape::RoundedRectangle;
  back.cornerRadius = 9;
  back.SetColor(Color::Hex(0x2A3644));
  back.raycastTarget = false;
  GameObject& fill = CreateObject("Fill", &track.transform());
  ui::RectTransform::Of(fill).Stretch();
  auto& bar = fill.AddComponent<ui::Image>();
  bar.shape = ui::Image::Shape::RoundedRectangle;
  bar.cornerRadius = 9;
  bar.type = ui::Image::Type::Filled;
  bar.SetColor(Color::Hex(0xF5B301));
  bar.SetFillAmount(0);
  bar.raycastTarget = false;
  bar_ = &bar;
  countdown_ = &Caption(screen, "Countdown", "", 28, {0, -280}, Color::white());
  root_ = &root;
  // Runs after the references are set, because Show writes through them; earlier, the countdown
  // would stay blank until the next call.
  Show(0);
}

StandInVideo::~StandInVideo() {
  if (GameObject* root = root_.get()) {
    // The engine can be gone before this object, so it is looked up again here.
    if (Engine* engine = Engine::TryGet()) engine->Destroy(root);
  }
}

void StandInVideo::Show(double elapsed) {
  // At 7.5 of 30 seconds the bar is a quarter full. A zero length counts as complete, which also
  // avoids dividing by zero.
  const double t = seconds_ > 0 ? std::clamp(elapsed / seconds_, 0.0, 1.0) : 1.0;
  if (bar_) bar_->SetFillAmount(static_cast<float>(t));
  if (countdown_) {
    // Rounding up keeps the text from reaching 0 early: with 22.5 seconds left it says 23. Past
    // the end it stays at 0.
    const int left = static_cast<int>(std::ceil(std::max(seconds_ - elapsed, 0.0)));
    countdown_->SetText("Reward in " + std::to_string(left) + " s");
  }
}

}  // namespace eng
