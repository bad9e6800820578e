#include "app/VideoExport.h"

#include <SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace app {

bool VideoExport::Open(const std::filesystem::path& path, int fps, double totalSeconds, std::string& error) {
  path_ = path;
  fps_ = fps;
  total_ = totalSeconds;
  elapsed_ = 0;
  start_ = std::chrono::steady_clock::now();
  // The fastest of x264's presets keeps the export ahead of real time on a phone-class processor
  // (the picture is flat colours and clean edges, which it still codes well).
  eng::VideoEncoderSettings settings;
  settings.h264Preset = "ultrafast";
  settings.h264Crf = 23;
  if (!encoder_.Open(path, kWidth, kHeight, fps, settings)) {
    error = "the video cannot be started (see the log)";
    return false;
  }
  eng::LogInfo("Exporting the replay to ", path.string(), " (", encoder_.codecName(), ", ", kWidth, " x ", kHeight,
               ", ", fps, " frames per second)");
  return true;
}

bool VideoExport::FrameDone(eng::RenderDevice& device, double seconds) {
  elapsed_ += seconds;
  // Video frame k shows the replay at k / fps seconds: the frame drawn last once it has begun.
  bool ok = true;
  while (ok && static_cast<double>(encoder_.framesWritten()) / fps_ <= elapsed_ - seconds + 1e-9) {
    SDL_Surface* shot = device.CaptureFrame();
    ok = shot && encoder_.AddFrame(shot->pixels, shot->pitch);
    if (shot) SDL_FreeSurface(shot);
  }
  if (!ok) eng::LogError("Export: a frame could not be written to ", path_.string());
  Progress(false);
  return ok;
}

void VideoExport::Progress(bool last) {
  const auto tenths = static_cast<int64_t>(std::floor(elapsed_ * 10));
  if (!last && tenths / 10 == shownTenths_ / 10) return;  // once a second of video
  shownTenths_ = tenths;
  const double percent = total_ > 0 ? std::min(100.0, 100 * elapsed_ / total_) : 100.0;
  // One line that keeps being rewritten on a terminal, a line each time otherwise.
  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  std::fprintf(stderr, "%sExporting video: %5.1f / %.1f s (%3.0f %%)%s", terminal ? "\r" : "", elapsed_, total_,
               percent, terminal && !last ? "" : "\n");
  std::fflush(stderr);
}

bool VideoExport::Finish() {
  Progress(true);
  if (!encoder_.isOpen()) return false;
  if (!encoder_.Finish()) return false;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double video = static_cast<double>(encoder_.framesWritten()) / fps_;
  eng::LogInfo("Exported ", encoder_.framesWritten(), " frames (", video, " s of video) to ", path_.string(), " in ",
               wall, " s: ", wall > 0 ? video / wall : 0.0, " x real time");
  return true;
}

}  // namespace app
