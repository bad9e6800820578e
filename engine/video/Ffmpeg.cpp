/*
 * Turns FFmpeg error codes into text and passes its warnings and errors to the engine's log.
 */
#include "engine/video/Ffmpeg.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <cstdio>
#include <mutex>

#include "engine/core/Log.h"

namespace eng::ffmpeg {

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  if (av_strerror(code, text, sizeof text) < 0) std::snprintf(text, sizeof text, "error %d", code);
  return text;
}

namespace {
// FFmpeg may call this from its codec threads; the engine's log takes lines from any thread.
void Forward(void* avcl, int level, const char* format, va_list args) {
  // Levels grow with verbosity. The level set in RouteLogOnce is applied by FFmpeg's default
  // callback, so this one must filter for itself.
  if (level > AV_LOG_WARNING) return;
  char line[512];
  // Fresh for each call, so each message starts with its context's name.
  int prefix = 1;
  av_log_format_line2(avcl, level, format, args, line, sizeof line, &prefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) LogDebug("FFmpeg: ", text);
}
}  // namespace

void RouteLogOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    av_log_set_level(AV_LOG_WARNING);
    av_log_set_callback(Forward);
  });
}

}  // namespace eng::ffmpeg
