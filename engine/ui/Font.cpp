/*
 * Lays out UTF-8 text and rasterises it with SDL_ttf, choosing a font for each character. Text is
 * decoded to code points, broken into lines, and each line is cut into runs that share one font;
 * measuring and drawing both go through the same run splitting, so computed widths match what is
 * drawn. Runs are blended into one RGBA block, and an outline is built by stamping a second block
 * around the first. Each font opens its faces on demand and keeps them, so repeated measuring at
 * one size reuses the open face.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace eng::ui {

namespace {

// The static initialiser runs once, so a failed start is logged once and then remembered, not
// retried. SDL_ttf already started elsewhere counts as success.
bool EnsureTTF() {
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    LogError("Font: SDL_ttf failed to start: ", TTF_GetError());
    return false;
  }();
  return ok;
}

// "Fonts/Russian" gives "Russian"; a path without a slash comes back whole.
std::string LastComponent(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The range from 0xFF00 takes in fullwidth punctuation such as "，", so BreakLines has to test
// IsClosingPunct alongside this.
bool IsCJK(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
// Closing punctuation stays on the line of the character before it.
bool IsClosingPunct(char32_t c) {
  return c == U'，' || c == U'。' || c == U'！' || c == U'？' || c == U'：' || c == U'；' || c == U'）' ||
         c == U'!' || c == U'?' || c == U'.' || c == U',' || c == U':' || c == U';' || c == U')';
}

// The fonts tried for each glyph, the label's own first.
std::vector<const Font*> Chain(const Font& primary) {
  // The order decides which font wins: the label's own, then the default, then the folder's list.
  // The checks below keep a font from appearing twice.
  std::vector<const Font*> out{&primary};
  // The folder's fonts, listed once per resource folder.
  static std::filesystem::path root;
  // Holds shared ownership so the raw pointers handed out from this list outlive the call. A
  // change of resource root replaces the list, so a chain should be used at once and not stored.
  static std::vector<std::shared_ptr<Font>> keep;
  static bool listed = false;
  if (!listed || root != Resources::Root()) {
    root = Resources::Root();
    keep = Font::All();
    listed = true;
  }
  if (auto d = Font::Default(); d && d.get() != &primary) out.push_back(d.get());
  for (auto& f : keep)
    if (std::find(out.begin(), out.end(), f.get()) == out.end()) out.push_back(f.get());
  return out;
}

struct Run {
  const Font* font;
  std::u32string text;
};

// Cuts a line into the longest stretches drawn by one font. If only a fallback has the Chinese
// glyph, "Hi 中" becomes "Hi " in the label's font and "中" in the fallback. A character no font has
// stays with the first font of the chain.
std::vector<Run> SplitRuns(const std::vector<const Font*>& chain, std::u32string_view line) {
  std::vector<Run> runs;
  for (char32_t c : line) {
    const Font* use = chain.front();
    if (c > 0x20) {
      for (const Font* f : chain)
        if (f->HasGlyph(c)) {
          use = f;
          break;
        }
    } else if (!runs.empty()) {
      use = runs.back().font;  // spaces join the run they follow
    }
    if (runs.empty() || runs.back().font != use) runs.push_back({use, {}});
    runs.back().text.push_back(c);
  }
  return runs;
}

// Measures the run as one string, as RenderPlain draws it, not glyph by glyph. A face that will
// not open or a failed measurement counts as zero width.
float RunWidth(const Run& r, const TextStyle& st) {
  TTF_Font* face = r.font->Face(st.pixelSize, st.bold);
  if (!face) return 0;
  int w = 0, h = 0;
  std::string s = EncodeUtf8(r.text);
  if (TTF_SizeUTF8(face, s.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

// Clamps before scaling so out-of-range colours cannot wrap: 0.5 gives 128, 1.7 gives 255.
Uint8 C8(float v) { return static_cast<Uint8>(std::lround(mathf::Clamp01(v) * 255.f)); }

// Straight-alpha "over" of an RGBA32 source onto an RGBA32 target at (x, y).
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int ox, int oy) {
  SDL_LockSurface(dst);
  SDL_LockSurface(src);
  for (int y = 0; y < src->h; ++y) {
    int dy = y + oy;
    // Rows and columns that fall outside the target are skipped, so offsets may be negative or run
    // past the edge.
    if (dy < 0 || dy >= dst->h) continue;
    const Uint8* sp = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
    Uint8* dp = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
    for (int x = 0; x < src->w; ++x) {
      int dx = x + ox;
      if (dx < 0 || dx >= dst->w) continue;
      const Uint8* s = sp + x * 4;
      Uint8* d = dp + dx * 4;
      float sa = s[3] / 255.f;
      // Skipping transparent source pixels also keeps oa above zero for the division below.
      if (sa <= 0) continue;
      float da = d[3] / 255.f;
      float oa = sa + da * (1 - sa);
      for (int k = 0; k < 3; ++k) {
        // Colours are weighted by alpha and divided back because neither surface is premultiplied.
        // Onto an empty pixel (da = 0) the source colour comes through unchanged; a
        // half-transparent source over an opaque pixel gives an even mix.
        float c = (s[k] / 255.f * sa + d[k] / 255.f * da * (1 - sa)) / oa;
        d[k] = C8(c);
      }
      d[3] = C8(oa);
    }
  }
  SDL_UnlockSurface(src);
  SDL_UnlockSurface(dst);
}

// Sizes are raised to at least 1x1, so a block holding only an empty line still gets a surface. It
// starts fully transparent, which BlendOver relies on.
SurfaceHandle NewRGBA(int w, int h) {
  SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32));
  if (s) SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

// Draws all lines in one colour without an outline and reports the block size. The lines must not
// be empty, since the height uses size() - 1 on an unsigned value; Render checks this first.
SurfaceHandle RenderPlain(const Font& font, const std::vector<std::u32string>& lines, const TextStyle& st, Color color,
                          int& outW, int& outH) {
  auto chain = Chain(font);
  TTF_Font* primary = font.Face(st.pixelSize, st.bold);
  if (!primary) return nullptr;
  const float lineH = TextRasterizer::LineHeight(font, st);
  const int ascent = TTF_FontAscent(primary);
  std::vector<float> widths;
  float maxW = 0;
  for (auto& l : lines) {
    widths.push_back(TextRasterizer::LineWidth(font, l, st));
    maxW = std::max(maxW, widths.back());
  }
  outW = static_cast<int>(std::ceil(maxW));
  // The last line takes the full font height, not the line step: three lines with a step of 20 and
  // a height of 24 make 2 * 20 + 24 = 64.
  outH = static_cast<int>(std::ceil(lineH * static_cast<float>(lines.size() - 1) + static_cast<float>(TTF_FontHeight(primary))));
  SurfaceHandle block = NewRGBA(outW, outH);
  if (!block) return nullptr;
  SDL_Color sc{C8(color.r), C8(color.g), C8(color.b), 255};
  for (size_t i = 0; i < lines.size(); ++i) {
    // Spreads the spare width by the alignment: a 60 pixel line in a 100 pixel block at 0.5 starts
    // at 20.
    float x = (maxW - widths[i]) * st.lineAlign;
    float top = lineH * static_cast<float>(i);
    for (const Run& r : SplitRuns(chain, lines[i])) {
      TTF_Font* face = r.font->Face(st.pixelSize, st.bold);
      float w = RunWidth(r, st);
      std::string s = EncodeUtf8(r.text);
      bool blank = std::all_of(r.text.begin(), r.text.end(), [](char32_t c) { return c <= 0x20; });
      if (face && !blank) {
        SurfaceHandle glyphs(TTF_RenderUTF8_Blended(face, s.c_str(), sc));
        if (glyphs) {
          SurfaceHandle rgba(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_RGBA32, 0));
          if (rgba) {
            // Shifts by the difference in ascent so runs from different fonts share the primary
            // font's baseline.
            int y = static_cast<int>(std::lround(top)) + ascent - TTF_FontAscent(face);
            BlendOver(block.get(), rgba.get(), static_cast<int>(std::lround(x)), y);
          }
        }
      }
      // Advances for blank or failed runs too, keeping later runs where LineWidth counted them. x
      // stays fractional and is rounded only when a run is placed.
      x += w;
    }
  }
  return block;
}

}  // namespace

// ---------------------------------------------------------------- UTF-8

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length; 0 marks a stray continuation byte or an invalid
    // lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      // Only one byte is consumed on an error, so decoding picks up again at the next valid lead.
      // A text cut off after E4 B8 yields two U+FFFD.
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds six bits: E4 B8 AD goes 0x4, 0x138, 0x4E2D.
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// ---------------------------------------------------------------- fonts

void Font::RegisterLoader() {
  // Load and All both call this first, so no separate setup step is needed.
  if (Resources::Loader<Font>::fn()) return;
  Resources::SetLoader<Font>([](const std::string& path) -> std::shared_ptr<Font> {
    auto file = Resources::FindFile(path);
    if (!file) {
      LogError("Font: no font file for \"", path, "\"");
      return nullptr;
    }
    return std::make_shared<Font>(LastComponent(path), *file);
  });
}

std::shared_ptr<Font> Font::Load(const std::string& name) {
  RegisterLoader();
  return Resources::Load<Font>("Fonts/" + name);
}

std::shared_ptr<Font> Font::Default() { return Load(kDefaultName); }

std::vector<std::shared_ptr<Font>> Font::All() {
  RegisterLoader();
  return Resources::LoadAll<Font>("Fonts");
}

Font::Font(std::string name, std::filesystem::path file) : name_(std::move(name)), file_(std::move(file)) {}

TTF_Font* Font::Face(int pixelSize, bool bold) const {
  if (failed_ || !EnsureTTF()) return nullptr;
  // Clamping comes before the key is made, so sizes 0 and 1 share one cached face.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  TTF_Font* f = TTF_OpenFont(file_.string().c_str(), pixelSize);
  if (!f) {
    LogError("Font: cannot open ", file_.string(), ": ", TTF_GetError());
    // Marks the whole font as failed, not just this size, so later calls return null without
    // touching the file or logging again.
    failed_ = true;
    return nullptr;
  }
  if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // The map owns the face; callers get a borrowed pointer that lives as long as this Font and must
  // not close it.
  faces_[key].reset(f);
  return f;
}

bool Font::HasGlyph(char32_t c) const {
  // Coverage does not depend on size or weight, so one small regular face answers for all styles.
  TTF_Font* f = Face(16, false);
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)) != 0;
}

// ---------------------------------------------------------------- layout and raster

float TextRasterizer::LineWidth(const Font& font, std::u32string_view line, const TextStyle& style) {
  float w = 0;
  for (const Run& r : SplitRuns(Chain(font), line)) w += RunWidth(r, style);
  return w;
}

const Font* TextRasterizer::FontForGlyph(const Font& primary, char32_t c) {
  for (const Font* f : Chain(primary))
    if (f->HasGlyph(c)) return f;
  return nullptr;
}

float TextRasterizer::LineHeight(const Font& font, const TextStyle& style) {
  TTF_Font* f = font.Face(style.pixelSize, style.bold);
  if (!f) return 0;
  return static_cast<float>(TTF_FontLineSkip(f)) * style.lineSpacing;
}

std::vector<std::u32string> TextRasterizer::BreakLines(const Font& font, std::u32string_view text,
                                                       const TextStyle& st) {
  std::vector<std::u32string> lines;
  // Hard breaks first.
  std::vector<std::u32string_view> paragraphs;
  size_t start = 0;
  // Running to i == size() closes the last paragraph. Empty text gives one empty line, and "a\n"
  // gives "a" and an empty line.
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == U'\n') {
      paragraphs.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  for (auto para : paragraphs) {
    if (st.wrapWidth <= 0) {
      lines.emplace_back(para);
      continue;
    }
    // Units that may not be split: words, single Chinese characters (with closing punctuation).
    std::vector<std::u32string> units;
    std::u32string cur;
    for (char32_t c : para) {
      if (c == U' ') {
        cur.push_back(c);
        units.push_back(std::move(cur));
        cur.clear();
      } else if (IsCJK(c) && !IsClosingPunct(c)) {
        if (!cur.empty()) units.push_back(std::move(cur));
        cur.assign(1, c);
      } else {
        // Starts a new unit when other text follows a Chinese character, while closing punctuation
        // stays attached: "中文，ab" becomes "中", "文，", "ab".
        if (!cur.empty() && IsCJK(cur.back()) && !IsClosingPunct(c)) {
          units.push_back(std::move(cur));
          cur.clear();
        }
        cur.push_back(c);
      }
    }
    if (!cur.empty()) units.push_back(std::move(cur));

    std::u32string line;
    auto trimmed = [](std::u32string s) {
      while (!s.empty() && s.back() == U' ') s.pop_back();
      return s;
    };
    for (auto& u : units) {
      std::u32string candidate = line + u;
      // Trailing spaces are left out of the measurement so a space at the edge does not force a
      // wrap. An empty line takes any unit, and the loop below splits it if it is too wide.
      if (line.empty() || LineWidth(font, trimmed(candidate), st) <= st.wrapWidth + 0.5f) {
        line = std::move(candidate);
      } else {
        lines.push_back(trimmed(line));
        line = u;
      }
      // A unit wider than the line breaks between characters.
      while (line.size() > 1 && LineWidth(font, trimmed(line), st) > st.wrapWidth + 0.5f) {
        // Looks for the longest prefix that fits, but at least one character, so the loop always
        // advances. With 10 pixel characters and a width of 35, a word of eight splits into 3, 3
        // and 2.
        size_t n = line.size() - 1;
        while (n > 1 && LineWidth(font, line.substr(0, n), st) > st.wrapWidth + 0.5f) --n;
        lines.push_back(line.substr(0, n));
        line = line.substr(n);
      }
    }
    // Pushed even when empty, which preserves blank lines between paragraphs.
    lines.push_back(trimmed(line));
  }
  if (st.maxHeight > 0) {
    TTF_Font* f = font.Face(st.pixelSize, st.bold);
    // A line is kept if its full height fits: with a step of 20, a height of 24 and a limit of 50,
    // two lines end at 44 and a third would end at 64. The result can be no lines at all, which
    // Measure and Render handle.
    float lh = LineHeight(font, st), fh = f ? static_cast<float>(TTF_FontHeight(f)) : lh;
    size_t keep = 0;
    while (keep < lines.size() && lh * static_cast<float>(keep) + fh <= st.maxHeight + 0.5f) ++keep;
    lines.resize(keep);
  }
  return lines;
}

Vec2 TextRasterizer::Measure(const Font& font, std::string_view text, const TextStyle& st) {
  auto lines = BreakLines(font, DecodeUtf8(text), st);
  if (lines.empty()) return {};
  TTF_Font* f = font.Face(st.pixelSize, st.bold);
  if (!f) return {};
  float w = 0;
  for (auto& l : lines) w = std::max(w, LineWidth(font, l, st));
  float h = LineHeight(font, st) * static_cast<float>(lines.size() - 1) + static_cast<float>(TTF_FontHeight(f));
  return {w + 2 * st.outlineWidth, h + 2 * st.outlineWidth};
}

SurfaceHandle TextRasterizer::Render(const Font& font, std::string_view text, const TextStyle& st) {
  if (text.empty()) return nullptr;
  auto lines = BreakLines(font, DecodeUtf8(text), st);
  if (lines.empty()) return nullptr;
  int w = 0, h = 0;
  SurfaceHandle body = RenderPlain(font, lines, st, st.color, w, h);
  if (!body || st.outlineWidth <= 0) return body;
  int o = std::max(1, static_cast<int>(std::lround(st.outlineWidth)));
  // Uses the same lines as the body, so both blocks have equal size and line up.
  SurfaceHandle rim = RenderPlain(font, lines, st, st.outlineColor, w, h);
  SurfaceHandle out = NewRGBA(w + 2 * o, h + 2 * o);
  if (!out || !rim) return body;
  const int steps = 16;
  for (int i = 0; i < steps; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / steps;
    // Stamps the rim at 16 points on a circle of radius o, shifted by o to stay inside the
    // enlarged surface. For o = 2, step 0 lands at (4, 2) and step 4 at (2, 4). The body goes on
    // last to cover the middle.
    BlendOver(out.get(), rim.get(), o + static_cast<int>(std::lround(std::cos(a) * static_cast<float>(o))),
              o + static_cast<int>(std::lround(std::sin(a) * static_cast<float>(o))));
  }
  BlendOver(out.get(), body.get(), o, o);
  return out;
}

}  // namespace eng::ui
