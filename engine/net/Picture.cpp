#include "engine/net/Picture.h"

#include <SDL_image.h>

#include <array>
#include <cstring>

namespace eng {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t BigEndian16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

// PNG: the signature, then the IHDR chunk (length 13) with width and height.
std::optional<PictureHeader> ReadPngHeader(std::span<const uint8_t> b, std::string& why) {
  if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0 || BigEndian32(b.data() + 8) != 13) {
    why = "PNG without its IHDR header";
    return std::nullopt;
  }
  const uint32_t w = BigEndian32(b.data() + 16), h = BigEndian32(b.data() + 20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) {
    why = "PNG header gives an impossible size";
    return std::nullopt;
  }
  return PictureHeader{PictureFormat::png, static_cast<int>(w), static_cast<int>(h)};
}

// Every chunk of a PNG lies within the bytes, up to its IEND chunk. The PNG reader does not stop
// at the end of the bytes by itself: a chunk claiming two gigabytes would have it checksum that
// much of nothing.
bool PngChunksFit(std::span<const uint8_t> b, std::string& why) {
  size_t at = kPngSignature.size();
  while (at + 12 <= b.size()) {
    const uint32_t length = BigEndian32(b.data() + at);
    if (length > 0x7FFFFFFFu || length > b.size() - at - 12) break;
    if (std::memcmp(b.data() + at + 4, "IEND", 4) == 0) return true;
    at += 12 + size_t{length};
  }
  why = "damaged picture: PNG chunks run past the end of the bytes";
  return false;
}

// JPEG: walks the marker segments from the start-of-image marker to the first start-of-frame,
// which holds height and width.
std::optional<PictureHeader> ReadJpegHeader(std::span<const uint8_t> b, std::string& why) {
  size_t i = 2;
  while (i < b.size()) {
    if (b[i] != 0xFF) {
      why = "JPEG segments out of order";
      return std::nullopt;
    }
    while (i < b.size() && b[i] == 0xFF) ++i;  // fill bytes
    if (i >= b.size()) break;
    const uint8_t marker = b[i++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length field
    if (marker == 0xD9 || marker == 0xDA) break;  // end of image or scan data before any frame
    if (i + 2 > b.size()) break;
    const uint32_t length = BigEndian16(b.data() + i);
    if (length < 2) {
      why = "JPEG segment with a bad length";
      return std::nullopt;
    }
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (length < 7 || i + 7 > b.size()) break;
      const uint32_t h = BigEndian16(b.data() + i + 3), w = BigEndian16(b.data() + i + 5);
      if (w == 0 || h == 0) {
        why = "JPEG frame without a size";
        return std::nullopt;
      }
      return PictureHeader{PictureFormat::jpeg, static_cast<int>(w), static_cast<int>(h)};
    }
    i += length;
  }
  why = "JPEG without a frame header";
  return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> Picture::ReadHeader(std::span<const uint8_t> bytes, std::string* error) {
  std::string why;
  std::optional<PictureHeader> header;
  if (bytes.empty()) {
    why = "no bytes";
  } else if (bytes.size() >= kPngSignature.size() &&
             std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0) {
    header = ReadPngHeader(bytes, why);
  } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    header = ReadJpegHeader(bytes, why);
  } else {
    why = "not a PNG or JPEG picture";
  }
  if (!header && error) *error = why;
  return header;
}

std::optional<Picture> Picture::FromBytes(std::span<const uint8_t> bytes, Vec2 pivot, std::string* error,
                                          const PictureLimits& limits) {
  auto fail = [&](std::string why) -> std::optional<Picture> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string why;
  const std::optional<PictureHeader> header = ReadHeader(bytes, &why);
  if (!header) return fail(why);
  if (header->width > limits.maxSide || header->height > limits.maxSide ||
      int64_t{header->width} * header->height > limits.maxPixels) {
    return fail("picture of " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                " pixels is too large (at most " + std::to_string(limits.maxSide) + " a side and " +
                std::to_string(limits.maxPixels) + " pixels)");
  }
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("too many bytes");
  if (header->format == PictureFormat::png && !PngChunksFit(bytes, why)) return fail(why);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  SurfacePtr decoded(header->format == PictureFormat::png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
  SDL_RWclose(rw);
  if (!decoded) return fail(std::string("damaged picture: ") + IMG_GetError());
  // The decoder reads the size again; a picture that grew past the header is refused as well.
  if (decoded->w != header->width || decoded->h != header->height) return fail("picture size differs from its header");
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return fail(SDL_GetError());
  Picture p;
  p.surface_ = std::shared_ptr<SDL_Surface>(rgba.release(), SurfaceDeleter{});
  p.pivot_ = pivot;
  return p;
}

Color Picture::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
  const uint8_t* px = row + x * 4;  // RGBA32 is byte order R, G, B, A
  return {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
}

}  // namespace eng
