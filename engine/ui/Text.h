#pragma once
// A text label. UTF-8, drawn with its font and, for characters the font lacks, the other fonts
// of the "Fonts" folder. The text is rasterised once into a texture at the output's pixel size
// and drawn again from it until the text, font, size, style, colour (not its alpha), outline or
// the space it wraps in change.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold };

class Text : public Graphic {
 public:
  std::string text;
  // None uses the font named "Default".
  std::shared_ptr<Font> font;
  int fontSize = 14;  // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  // An outline of `outlineWidth` canvas units around the glyphs (0: none).
  float outlineWidth = 0;
  Color outlineColor = Color::black();

  void SetText(std::string t) { text = std::move(t); }
  // The font in use (the default one when none is set).
  std::shared_ptr<Font> resolvedFont() const;
  // The unwrapped size of the text in canvas units at the canvas's scale.
  Vec2 preferredSize() const;
  // How many times the texture was rendered (a label that does not change renders once).
  int renderCount() const { return renderCount_; }

 protected:
  void Draw(SDL_Renderer* renderer, const DrawContext& context) override;

 private:
  struct Key {
    std::string text;
    const Font* font = nullptr;
    int pixelSize = 0;
    bool bold = false;
    float r = 0, g = 0, b = 0;
    float wrap = 0, maxHeight = 0, lineAlign = 0, lineSpacing = 1, outline = 0;
    Color outlineColor;
    bool operator==(const Key&) const = default;
  };
  Key key_;
  std::shared_ptr<Font> keptFont_;
  std::unique_ptr<Texture> texture_;
  Vec2 texturePixels_;
  int renderCount_ = 0;
};

}  // namespace eng::ui
