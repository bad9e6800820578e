/*
 * Encodes a picture to PNG in memory, decodes it and shows it on a sprite renderer, checking that
 * size, shape and pivot follow the picture.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "engine/core/Engine.h"
#include "engine/net/PictureSprite.h"

using namespace eng;

TEST(PictureSprite, TextureAndSpriteFollowThePicture) {
  Engine engine;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
  // Raw pixel size plus 1024 bytes for the PNG's own structure, 4224 in all.
  std::vector<uint8_t> png(40 * 20 * 4 + 1024);
  SDL_RWops* rw = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
  // The final 0 leaves the stream open, so its position can then give the encoded length.
  ASSERT_EQ(IMG_SavePNG_RW(s.get(), rw, 0), 0);
  png.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);

  std::optional<Picture> p = Picture::FromBytes(png, Picture::kBottomRight);
  ASSERT_TRUE(p);
  auto& sprite = CreateObject("icon").AddComponent<SpriteRenderer>();
  ShowPicture(sprite, *p);
  ASSERT_TRUE(sprite.sprite);
  EXPECT_EQ(sprite.sprite->width(), 40);
  EXPECT_EQ(sprite.sprite->height(), 20);
  EXPECT_EQ(sprite.shape, SpriteShape::Texture);
  EXPECT_EQ(sprite.pivot, Picture::kBottomRight);
  EXPECT_FLOAT_EQ(sprite.size.x, sprite.sprite->naturalWidth());
  EXPECT_EQ(MakeTexture(Picture()), nullptr);
}
