/*
 * Checks text from decoding through font choice and line breaking to the pixels on the screen. The
 * lower-level tests ask Font, TextRasterizer and the UTF-8 functions directly. The screen tests
 * build labels, capture a frame and count bright pixels in a region, so they don't depend on exact
 * glyph shapes. Captured surfaces belong to the test, which must free them after the last pixel is
 * read. Render counts show when a label's texture was made again.
 */
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace eng::test {
namespace {

using ui::Font;
using ui::TextRasterizer;
using ui::TextStyle;

// Ink (pixels brighter than the panel) inside a screen rect given bottom-left, y up.
int InkIn(SDL_Surface* frame, Vec2 min, Vec2 max) {
  int count = 0;
  // Surface rows run downwards while the rect's y runs upwards, so both bounds are flipped: in a
  // 720 px frame, y 0 to 150 becomes rows 570 to 719. The rect must lie inside the frame, as
  // nothing is clipped here.
  for (int y = static_cast<int>(frame->h - max.y); y < static_cast<int>(frame->h - min.y); ++y)
    for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); ++x) {
      // Rows are pitch bytes apart, which may be more than width * 4, and a pixel takes four
      // bytes.
      const auto* p = static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch + x * 4;
      // All three channels must be bright, so the yellow bar, with its low blue, does not count as
      // ink, nor does the dark panel.
      if (p[0] > 160 && p[1] > 160 && p[2] > 160) ++count;
    }
  return count;
}

class Texts : public UiFixture {
 protected:
  // Anchors and pivot are all centred, so pos is the offset of the label's centre from the
  // parent's centre.
  ui::Text& MakeText(const std::string& name, Transform& parent, Vec2 pos, Vec2 size, const std::string& s,
                     std::shared_ptr<Font> font, int fontSize) {
    GameObject& o = CreateObject(name, &parent);
    ui::RectTransform::Of(o).Set({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, pos, size);
    auto& t = o.AddComponent<ui::Text>();
    t.text = s;
    t.font = std::move(font);
    t.fontSize = fontSize;
    t.alignment = ui::TextAnchor::MiddleCenter;
    return t;
  }
};

TEST_F(Texts, GameFontsLoadByNameFromTheFontsFolder) {
  auto russian = Font::Load("Russian");
  ASSERT_NE(russian, nullptr);
  EXPECT_EQ(russian->name(), "Russian");
  EXPECT_NE(Font::Default(), nullptr);
  std::vector<std::string> names;
  for (auto& f : Font::All()) names.push_back(f->name());
  EXPECT_NE(std::find(names.begin(), names.end(), "Russian"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Chinese"), names.end());
  // The capture must exist before the failing load so that it receives the message; muting affects
  // the console output only.
  LogCapture log;
  logging::SetConsoleMuted(true);
  // An unknown name gives null and a log message, not the default font, so callers have to check
  // the result.
  EXPECT_EQ(Font::Load("Klingon"), nullptr);
  logging::SetConsoleMuted(false);
  EXPECT_TRUE(log.Contains("no font file"));
}

TEST_F(Texts, EveryCharacterOfTheThreeScriptsHasAFontWhicheverFontTheLabelAsksFor) {
  const std::string samples[] = {"比赛结束！", "Заезд завершен!", "1250 $", "播出时间：", "Slam dunk"};
  for (const char* name : {"Default", "Russian", "Chinese"}) {
    auto font = Font::Load(name);
    ASSERT_NE(font, nullptr) << name;
    for (const auto& s : samples)
      for (char32_t c : ui::DecodeUtf8(s)) {
        if (c == U' ') continue;
        // The result may be another font than the one asked for, or null when no font has the
        // character.
        const Font* f = TextRasterizer::FontForGlyph(*font, c);
        ASSERT_NE(f, nullptr) << name << ": no font for U+" << std::hex << static_cast<uint32_t>(c);
        EXPECT_TRUE(f->HasGlyph(c));
      }
  }
  // Chinese in the Russian font comes from the Chinese one; the label's own font comes first.
  auto russian = Font::Load("Russian");
  EXPECT_EQ(TextRasterizer::FontForGlyph(*russian, U'比')->name(), "Chinese");
  EXPECT_EQ(TextRasterizer::FontForGlyph(*russian, U'З')->name(), "Russian");
}

TEST_F(Texts, ResultsScreenShowsChineseRussianAndTheBalance) {
  auto& panel = MakeImage("panel", canvas_->transform(), {0, 0}, {900, 460}, Color::Hex(0x2B3445));
  panel.shape = ui::Image::Shape::RoundedRectangle;
  panel.cornerRadius = 28;
  panel.outlineWidth = 4;
  panel.outlineColor = Color::Hex(0x151A24);
  // The Chinese label also gets the Russian font on purpose: its characters can only be drawn
  // through the fallback to another font.
  auto russian = Font::Load("Russian");
  auto& zh = MakeText("zh", panel.transform(), {0, 130}, {800, 100}, "比赛结束！", russian, 64);
  auto& ru = MakeText("ru", panel.transform(), {0, 10}, {800, 100}, "Заезд завершен!", russian, 64);
  auto& money = MakeText("money", panel.transform(), {0, -120}, {800, 100}, "1250 $", Font::Default(), 72);
  money.fontStyle = ui::FontStyle::Bold;
  money.outlineWidth = 3;
  money.outlineColor = Color::Hex(0x101010);
  auto& bar = MakeImage("bar", panel.transform(), {0, -200}, {600, 24}, Color::Hex(0xF2B233));
  bar.shape = ui::Image::Shape::RoundedRectangle;
  bar.type = ui::Image::Type::Filled;
  bar.SetFillAmount(0.6f);

  engine_->Frame();
  SDL_Surface* frame = device_->CaptureFrame();
  ASSERT_NE(frame, nullptr);
  const char* dir = std::getenv("SH_UI_SHOTS");
  // An unset or empty variable selects the system's temporary folder.
  std::string shot = (dir && *dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) + "/ui_results.png";
  EXPECT_TRUE(device_->SaveScreenshot(shot));

  // Each label leaves ink where it stands and none outside the panel.
  struct Label {
    const char* what;
    float y;
    int minInk;
  };
  for (const Label& l : {Label{"Chinese", 130, 2000}, Label{"Russian", 10, 2000}, Label{"balance", -120, 1500}}) {
    // The region is the label's own 800 x 100 box. The minimum is far below full coverage and only
    // tells drawn text from a missing label.
    int ink = InkIn(frame, Screen({-400, l.y - 50}), Screen({400, l.y + 50}));
    EXPECT_GT(ink, l.minInk) << l.what;
  }
  // The 900 px wide panel starts at x = 190, so this corner square lies wholly outside it.
  EXPECT_EQ(InkIn(frame, {0, 0}, {150, 150}), 0);
  // The filled bar covers the left 60 %: yellow at 20 %, panel colour at 80 %.
  auto px = [&](Vec2 p) -> const uint8_t* {
    // The extra 1 turns a height into a row index: y = 0 is the last row, h - 1.
    return static_cast<const uint8_t*>(frame->pixels) + static_cast<int>(frame->h - 1 - p.y) * frame->pitch +
           static_cast<int>(p.x) * 4;
  };
  // The bar runs from -300 to 300 and is filled up to x = 60. So -180 is in the yellow part (red
  // 0xF2) and 180 shows the panel (red 0x2B).
  EXPECT_GT(px(Screen({-180, -200}))[0], 200);
  EXPECT_LT(px(Screen({180, -200}))[0], 80);
  // px returns pointers into this surface, so it must not be called after this.
  SDL_FreeSurface(frame);

  // A label renders its texture once; fades and frames do not render it again.
  EXPECT_EQ(zh.renderCount(), 1);
  zh.CrossFadeAlpha(0.2f, 0.5f, true);
  zh.SetAlpha(0.5f);
  engine_->RunFrames(5);
  EXPECT_EQ(zh.renderCount(), 1);
  zh.SetColor(Color::yellow());
  engine_->Frame();
  // A new colour does cost a render, unlike the fade and the alpha change above.
  EXPECT_EQ(zh.renderCount(), 2);
  zh.text = "比赛";
  engine_->Frame();
  EXPECT_EQ(zh.renderCount(), 3);
  // The count is kept per label: changing one leaves its neighbour's texture alone.
  EXPECT_EQ(ru.renderCount(), 1);
}

TEST_F(Texts, LinesBreakAtSpacesAndBetweenChineseCharacters) {
  auto font = Font::Default();
  ASSERT_NE(font, nullptr);
  TextStyle st;
  st.pixelSize = 20;
  // Widths are measured from the font instead of written as numbers, so the cases hold for other
  // font metrics. The extra 1 below leaves room for rounding.
  const float wordW = TextRasterizer::LineWidth(*font, U"one two", st);
  // A wrap of 0 means no wrapping, and a maxHeight of 0 no height limit.
  struct Case {
    std::u32string text;
    float wrap, maxHeight;
    std::vector<std::u32string> lines;
  };
  const float lineH = TextRasterizer::LineHeight(*font, st);
  const float chW = TextRasterizer::LineWidth(*font, U"比赛", st);
  // With room for 1.2 lines only the first is kept and the rest is dropped. Empty text still
  // yields one empty line, so callers get at least one.
  const std::vector<Case> cases = {
      {U"one two three", wordW + 1, 0, {U"one two", U"three"}},
      {U"one two three", 0, 0, {U"one two three"}},
      {U"one\ntwo", 0, 0, {U"one", U"two"}},
      // Two characters a line; the closing mark stays with the character before it.
      {U"比赛结束！", chW + 1, 0, {U"比赛", U"结", U"束！"}},
      {U"one two three", wordW + 1, lineH * 1.2f, {U"one two"}},
      {U"", 100, 0, {U""}},
  };
  for (const auto& c : cases) {
    st.wrapWidth = c.wrap;
    st.maxHeight = c.maxHeight;
    EXPECT_EQ(TextRasterizer::BreakLines(*font, c.text, st), c.lines) << ui::EncodeUtf8(c.text);
  }
  // A word longer than the line breaks between its letters instead of running out.
  st.wrapWidth = TextRasterizer::LineWidth(*font, U"abc", st) + 1;
  st.maxHeight = 0;
  auto lines = TextRasterizer::BreakLines(*font, U"abcdefgh", st);
  // Letters differ in width, so the exact breaks depend on the font; eight letters at about three
  // a line need at least three lines.
  ASSERT_GE(lines.size(), 3u);
  for (auto& l : lines) EXPECT_LE(TextRasterizer::LineWidth(*font, l, st), st.wrapWidth + 0.5f);
}

TEST(Utf8, MalformedBytesReadAsReplacementCharacters) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xff
  // escape.
  EXPECT_EQ(ui::DecodeUtf8("a\xff" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
  // These are the first two bytes of a three-byte character; each becomes its own replacement
  // character.
  EXPECT_EQ(ui::DecodeUtf8("\xe6\xaf"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
  EXPECT_EQ(ui::EncodeUtf8(ui::DecodeUtf8("Заезд 比赛 $")), "Заезд 比赛 $");
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST_F(Texts, AFrameCapturedRightAfterAResizeShowsTheTexts) {
  MakeImage("panel", canvas_->transform(), {0, 0}, {900, 300}, Color::Hex(0x2B3445));
  MakeText("label", canvas_->transform(), {0, 0}, {800, 120}, "RESIZED 123", Font::Default(), 72);
  engine_->Frame();
  // The label's ink in the middle of the screen, whatever its size.
  auto inkInMiddle = [&](SDL_Surface* f) {
    // The region is a share of the frame, 60 % of the width and 30 % of the height, because the
    // label scales with the screen.
    const float w = static_cast<float>(f->w), h = static_cast<float>(f->h);
    return InkIn(f, {w * 0.2f, h * 0.35f}, {w * 0.8f, h * 0.65f});
  };
  struct Size {
    int width, height;
  };
  // The sizes go down, up and down again, so text kept from the size before would have the wrong
  // amount of ink.
  for (const Size s : {Size{960, 540}, Size{1920, 1080}, Size{1280, 720}}) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    device_->SetSize(s.width, s.height);
    // Captured at once, with no frame drawn since the resize ...
    SDL_Surface* at = device_->CaptureFrame();
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->w, s.width);
    const int atOnce = inkInMiddle(at);
    SDL_FreeSurface(at);
    // ... the text is there as it is once a frame has been drawn.
    engine_->Frame();
    SDL_Surface* later = device_->CaptureFrame();
    ASSERT_NE(later, nullptr);
    const int afterFrame = inkInMiddle(later);
    SDL_FreeSurface(later);
    // Without this minimum two blank captures would agree with each other and pass the comparison
    // below.
    EXPECT_GT(afterFrame, 500);
    EXPECT_NEAR(atOnce, afterFrame, afterFrame * 0.05) << "blank or stale text right after the resize";
  }
}

}  // namespace
}  // namespace eng::test
