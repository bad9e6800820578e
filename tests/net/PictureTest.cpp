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
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, px[y * 3 + x], 4);
  std::vector<char> buffer(8192);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  EXPECT_EQ(IMG_SavePNG_RW(s.get(), rw, 0), 0);
  const auto size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  return std::string(buffer.data(), static_cast<size_t>(size));
}

std::span<const uint8_t> AsBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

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
  EXPECT_EQ(p->surface()->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
  ExpectColor(p->PixelAt(0, 0), 1, 0, 0, 1);
  ExpectColor(p->PixelAt(2, 0), 0, 0, 1, 1);
  ExpectColor(p->PixelAt(1, 1), 0, 0, 0, 1);
  ExpectColor(p->PixelAt(2, 1), 0.5f, 0.5f, 0.5f, 0.5f);
  EXPECT_EQ(p->pivot(), Picture::kBottomRight);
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
  EXPECT_FALSE(Picture::FromBytes(AsBytes(png.substr(0, png.size() / 2))));  // cut off
}

TEST(Picture, FromADownload) {
  const std::string png = MakePng();
  testing_net::TestServer server;
  server.server().Get("/icon.png", [&](const httplib::Request&, httplib::Response& r) { r.set_content(png, "image/png"); });
  server.Start();
  Engine engine;
  HttpRequest req = HttpRequest::Get(server.Url("/icon.png"));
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
