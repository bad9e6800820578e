// Picture bytes from the network: only PNG and JPEG get decoded, never larger than the limits,
// and nothing crashes or leaks. Smaller limits than the game's keep every run quick.
#include <cstdint>
#include <span>

#include "engine/net/Picture.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::span<const uint8_t> bytes(data, size);
  const eng::PictureLimits limits{1024, 256 * 1024};
  std::string error;
  const std::optional<eng::PictureHeader> header = eng::Picture::ReadHeader(bytes);
  std::optional<eng::Picture> p = eng::Picture::FromBytes(bytes, eng::Picture::kCenter, &error, limits);
  if (!p) {
    fuzz::Check(!error.empty(), "a refusal says why");
    return 0;
  }
  fuzz::Check(header.has_value(), "only a PNG or JPEG header decodes");
  fuzz::Check(p->width() == header->width && p->height() == header->height, "the picture has its header's size");
  fuzz::Check(p->width() <= limits.maxSide && p->height() <= limits.maxSide &&
                  int64_t{p->width()} * p->height() <= limits.maxPixels,
              "the picture is within the limits");
  (void)p->PixelAt(p->width() - 1, p->height() - 1);
  return 0;
}
