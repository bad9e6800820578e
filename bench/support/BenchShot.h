#pragma once
// The picture a drawing benchmark measures, saved for a look (and for comparing a change's
// pictures before and after): with SH_BENCH_SHOTS naming a folder, <folder>/<name>.png.
#include <cstdlib>
#include <string>

#include "engine/render/RenderDevice.h"

namespace benchsupport {

inline void SaveBenchShot(eng::RenderDevice& device, const std::string& name) {
  const char* dir = std::getenv("SH_BENCH_SHOTS");
  if (!dir || !*dir) return;
  device.Render();  // the state as it stands, drawn and presented
  device.SaveScreenshot(std::string(dir) + "/" + name + ".png");
}

}  // namespace benchsupport
