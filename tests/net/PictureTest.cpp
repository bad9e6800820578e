/*
 * Checks how downloaded or generated bytes become a Picture, and which bytes are turned away. The
 * helpers build small PNG and JPEG files in memory, some with false sizes, and AsBytes passes them
 * on without copying. ReadHeader reports the format and size a file claims, while FromBytes also
 * applies the limits and decodes the pixels, giving an empty optional and an error text on
 * failure. One test fetches its picture over HTTP and so needs a running server and engine frames.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/Picture.h"
#include "tests/net/TestServer.h"

using namespace eng;

namespace {

// A 3 x 2 PNG: top row red, green, blue; bottom row white, black, half-transparent grey.
std::string MakePng() {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
  const uint8_t px[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                            {255, 255, 255, 255}, {0, 0, 0, 255}, {128, 128, 128, 128}};
  // Rows are placed by pitch because a surface row may be longer than its 3 * 4 = 12 bytes of
  // pixels.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, px[y * 3 + x], 4);
  std::vector<char> buffer(8192);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The 0 keeps the stream open after saving, so SDL_RWtell can report how many of the 8192 bytes
  // were used.
  EXPECT_EQ(IMG_SavePNG_RW(s.get(), rw, 0), 0);
  const auto size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  return std::string(buffer.data(), static_cast<size_t>(size));
}

// The span only points into the string, which must outlive it. A temporary lasts until the end of
// the full expression, which is enough for a call argument.
std::span<const uint8_t> AsBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// A PNG made of its signature and an IHDR chunk claiming the given size, with an empty image.
std::string PngHeaderOnly(uint32_t w, uint32_t h) {
  // Bitwise CRC-32 as PNG uses it. 0u - (c & 1u) is all ones when the low bit is set and zero
  // otherwise, so the polynomial is applied without a branch.
  auto crc32 = [](const std::string& data) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  // PNG stores numbers with the high byte first: 30000 is 0x7530 and becomes 00 00 75 30.
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // The length counts the data alone, while the checksum covers type and data. IEND, with no data,
  // gets length 0.
  auto chunk = [&](const std::string& type, const std::string& data) {
    return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc32(type + data));
  };
  // Width and height take 8 bytes, followed by bit depth 8, colour type 6 (RGBA) and three zeros,
  // 13 in all. The explicit length is needed because the literal would otherwise end at its first
  // zero byte.
  const std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IEND", "");
}

// A single flat colour survives JPEG's lossy coding almost unchanged, so tests can still compare
// pixels.
std::string MakeJpeg(int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
  std::vector<char> buffer(65536);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  EXPECT_EQ(IMG_SaveJPG_RW(s.get(), rw, 0, 90), 0);
  const auto size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  return std::string(buffer.data(), static_cast<size_t>(size));
}

// The tolerance of 0.01 is about two and a half steps of 255, enough for rounding such as 128 /
// 255 = 0.502 against 0.5.
void ExpectColor(Color c, float r, float g, float b, float a) {
  EXPECT_NEAR(c.r, r, 0.01f);
  EXPECT_NEAR(c.g, g, 0.01f);
  EXPECT_NEAR(c.b, b, 0.01f);
  EXPECT_NEAR(c.a, a, 0.01f);
}

}  // namespace

TEST(Picture, DecodesPixelsAndKeepsThePivot) {
  const std::string png = MakePng();
  std::optional<Picture> p = Picture::FromBytes(AsBytes(png), Picture::kBottomRight);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width(), 3);
  EXPECT_EQ(p->height(), 2);
  // The decoded surface has this one pixel layout whatever the file used.
  EXPECT_EQ(p->surface()->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  ExpectColor(p->PixelAt(0, 0), 1, 0, 0, 1);
  ExpectColor(p->PixelAt(2, 0), 0, 0, 1, 1);
  ExpectColor(p->PixelAt(1, 1), 0, 0, 0, 1);
  ExpectColor(p->PixelAt(2, 1), 0.5f, 0.5f, 0.5f, 0.5f);
  EXPECT_EQ(p->pivot(), Picture::kBottomRight);
  // Pivot pixels count y from the bottom, so bottom right of a 3 x 2 picture is (3, 0), whereas
  // PixelAt counts rows from the top.
  EXPECT_FLOAT_EQ(p->pivotPixels().x, 3.f);
  EXPECT_FLOAT_EQ(p->pivotPixels().y, 0.f);
  // Copies share the pixels.
  Picture copy = *p;
  EXPECT_EQ(copy.surface(), p->surface());
}

TEST(Picture, BytesThatAreNoPictureGiveNone) {
  std::string error;
  const std::string text = "<html>not found</html>";
  EXPECT_FALSE(Picture::FromBytes(AsBytes(text), Picture::kCenter, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Picture::FromBytes({}, Picture::kCenter, &error));
  const std::string png = MakePng();
  // The signature and header are intact here, so a good start alone is not enough.
  EXPECT_FALSE(Picture::FromBytes(AsBytes(png.substr(0, png.size() / 2))));  // cut off
}

TEST(Picture, FromADownload) {
  const std::string png = MakePng();
  testing_net::TestServer server;
  // The handler reads png by reference on the server's thread; png is declared before the server
  // and therefore outlives it.
  server.server().Get("/icon.png", [&](const httplib::Request&, httplib::Response& r) { r.set_content(png, "image/png"); });
  server.Start();
  Engine engine;
  HttpRequest req = HttpRequest::Get(server.Url("/icon.png"));
  // At least 1 ms per pass gives the download 5 seconds or more before the test fails.
  for (int i = 0; i < 5000 && !req.done(); ++i) {
    engine.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(req.succeeded()) << req.error();
  std::optional<Picture> p = Picture::FromBytes(req.bytes(), Picture::kCenter);
  ASSERT_TRUE(p);
  ExpectColor(p->PixelAt(1, 0), 0, 1, 0, 1);
  EXPECT_FLOAT_EQ(p->pivotPixels().x, 1.5f);
}

TEST(Picture, OnlyPngAndJpegAreDecoded) {
  // Every other format the image library knows stays unread, however well formed.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
  std::vector<char> bmp(4096);
  SDL_RWops* rw = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
  ASSERT_EQ(SDL_SaveBMP_RW(s.get(), rw, 0), 0);
  bmp.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  const std::vector<std::string> others = {
      "/* XPM */\nstatic char *x[] = {\"2 1 1 1\", \"a c #FF0000\", \"aa\"};\n",
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\"><rect width=\"9\" height=\"9\"/></svg>",
      std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14),
      std::string(bmp.begin(), bmp.end()),
  };
  for (const std::string& bytes : others) {
    std::string error;
    EXPECT_FALSE(Picture::FromBytes(AsBytes(bytes), Picture::kCenter, &error)) << bytes.substr(0, 12);
    // The same message for all four shows that they are turned away by their type, not by a
    // decoder failing on them.
    EXPECT_EQ(error, "not a PNG or JPEG picture");
  }

  const std::string jpeg = MakeJpeg(5, 3);
  std::optional<PictureHeader> header = Picture::ReadHeader(AsBytes(jpeg));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->format, PictureFormat::jpeg);
  EXPECT_EQ(header->width, 5);
  EXPECT_EQ(header->height, 3);
  std::optional<Picture> p = Picture::FromBytes(AsBytes(jpeg));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width(), 5);
  // Decoding is checked on an inner pixel, with the fill colour 200, 40, 40 scaled to 0..1.
  ExpectColor(p->PixelAt(2, 1), 200 / 255.f, 40 / 255.f, 40 / 255.f, 1);
}

TEST(Picture, OversizedPicturesAreRefusedFromTheHeader) {
  const std::string huge = PngHeaderOnly(30000, 30000);
  // Reading the header applies no size limit, so the claimed size can be reported even when
  // decoding will be refused.
  std::optional<PictureHeader> header = Picture::ReadHeader(AsBytes(huge));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->width, 30000);
  std::string error;
  EXPECT_FALSE(Picture::FromBytes(AsBytes(huge), Picture::kCenter, &error));
  // At 4 bytes a pixel this picture would need 3.6 GB, and the file holds no image data at all, so
  // this message can only come from the header.
  EXPECT_NE(error.find("30000 x 30000 pixels is too large"), std::string::npos) << error;

  // One side over the cap, or too many pixels in all; the caps are settings.
  EXPECT_FALSE(Picture::FromBytes(AsBytes(PngHeaderOnly(9000, 10))));
  // 25 million pixels in all, with both sides shorter than the 9000 refused above.
  EXPECT_FALSE(Picture::FromBytes(AsBytes(PngHeaderOnly(5000, 5000))));
  const std::string png = MakePng();
  EXPECT_TRUE(Picture::FromBytes(AsBytes(png)));
  // The limits are the longest side, then the pixel count. Width 3 exceeds 2 here; below, 3 * 2 =
  // 6 pixels exceed 5.
  EXPECT_FALSE(Picture::FromBytes(AsBytes(png), Picture::kCenter, &error, PictureLimits{2, 100}));
  EXPECT_FALSE(Picture::FromBytes(AsBytes(png), Picture::kCenter, &error, PictureLimits{100, 5}));

  // A JPEG frame header is found behind its other segments and checked the same way.
  std::string jpeg = MakeJpeg(8, 8);
  // Starts behind the two-byte start marker. The bound keeps i + 7, the furthest byte written,
  // inside the file.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (static_cast<uint8_t>(jpeg[i]) == 0xFF && static_cast<uint8_t>(jpeg[i + 1]) == 0xC0) {
      // In a baseline frame the height begins 5 bytes after the marker's start and the width 7.
      // Only the high bytes change, so 0x0008 becomes 0x7508.
      jpeg[i + 5] = jpeg[i + 7] = static_cast<char>(0x75);  // 0x7508 = 29960 high and wide
      break;
    }
  }
  EXPECT_FALSE(Picture::FromBytes(AsBytes(jpeg), Picture::kCenter, &error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;

  // A chunk that claims more bytes than there are is refused before the PNG reader would walk
  // through gigabytes that are not there.
  std::string longChunk = png;
  // A chunk's length stands in the four bytes before its type name.
  const size_t idat = longChunk.find("IDAT") - 4;
  // Together the four bytes read 0x7FFFFFFF, the largest length PNG allows, so the claim is
  // refused for running past the file and not for being an invalid number.
  longChunk[idat] = static_cast<char>(0x7F);
  longChunk[idat + 1] = longChunk[idat + 2] = longChunk[idat + 3] = static_cast<char>(0xFF);
  EXPECT_FALSE(Picture::FromBytes(AsBytes(longChunk), Picture::kCenter, &error));
  EXPECT_NE(error.find("chunks run past the end"), std::string::npos) << error;

  // Headers cut short or impossible give none.
  for (const std::string& bad : {huge.substr(0, 20), PngHeaderOnly(0, 5), jpeg.substr(0, 4), std::string("\xFF\xD8\xFF\xD9", 4)})
    EXPECT_FALSE(Picture::ReadHeader(AsBytes(bad)));
}
