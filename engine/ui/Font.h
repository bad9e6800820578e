#pragma once
// Fonts by name from the resource folder "Fonts" ("Fonts/Russian" is the font named "Russian"),
// and text rasterised with a fallback per glyph: a character the font lacks is drawn with the
// first other font that has it ("Default" first, then the rest of the folder by name), so
// Latin, Cyrillic and Chinese all render whatever font a label asks for.
#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace eng::ui {

struct TTFFontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceFree>;

class Font {
 public:
  // The name of the font used when a label has none or a glyph is missing everywhere else.
  static constexpr const char* kDefaultName = "Default";

  // Installs the loader for Resources::Load<Font>("Fonts/<name>") (keeps one set already).
  static void RegisterLoader();
  // The font of the resource folder "Fonts" with this name; null (one log line) when absent.
  static std::shared_ptr<Font> Load(const std::string& name);
  static std::shared_ptr<Font> Default();
  // Every font of the folder, sorted by name.
  static std::vector<std::shared_ptr<Font>> All();

  Font(std::string name, std::filesystem::path file);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }

  // The face at a pixel size (1..512), bold synthesised; null when the file cannot be read.
  TTF_Font* Face(int pixelSize, bool bold) const;
  bool HasGlyph(char32_t codepoint) const;

 private:
  std::string name_;
  std::filesystem::path file_;
  mutable std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, TTFFontCloser>> faces_;
  mutable bool failed_ = false;
};

// How a block of text is laid out in pixels.
struct TextStyle {
  int pixelSize = 14;
  bool bold = false;
  float lineSpacing = 1;
  // Lines are aligned inside the block: 0 left, 0.5 centre, 1 right.
  float lineAlign = 0;
  // Wraps at spaces (and between Chinese characters) to this width; <= 0: no wrapping.
  float wrapWidth = 0;
  // Drops lines that would end below this height; <= 0: keeps all.
  float maxHeight = 0;
  Color color = Color::white();
  // Outline of `outlineWidth` pixels drawn around the glyphs; 0 for none.
  float outlineWidth = 0;
  Color outlineColor = Color::black();
};

// Decodes UTF-8 (malformed bytes read as U+FFFD).
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

class TextRasterizer {
 public:
  // The lines the text breaks into for a style.
  static std::vector<std::u32string> BreakLines(const Font& font, std::u32string_view text, const TextStyle& style);
  // Width in pixels of one line.
  static float LineWidth(const Font& font, std::u32string_view line, const TextStyle& style);
  static float LineHeight(const Font& font, const TextStyle& style);
  // Size in pixels of the whole block.
  static Vec2 Measure(const Font& font, std::string_view text, const TextStyle& style);
  // The font that draws a character for a label in `primary`; null when no font has it.
  static const Font* FontForGlyph(const Font& primary, char32_t codepoint);
  // The block as a straight-alpha RGBA surface; null for empty text or a font that will not open.
  static SurfaceHandle Render(const Font& font, std::string_view text, const TextStyle& style);
};

}  // namespace eng::ui
