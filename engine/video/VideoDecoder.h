#pragma once
// Plays a video file as RGBA frames, timed by the frames' timestamps: the caller asks for the
// picture at a play time and the decoder decodes just as far as that (on the calling thread, no
// threads of its own; sound is not decoded).
//
//   eng::VideoDecoder video;
//   if (!video.OpenBytes(downloaded, "promo.mp4")) return;      // logged why
//   ... every frame:
//   switch (video.Advance(secondsSinceStart)) {
//     case eng::VideoStatus::frame: Show(video.width(), video.height(), video.rgba()); break;
//     case eng::VideoStatus::waiting: break;                     // the picture shown stays right
//     case eng::VideoStatus::ended: video.Rewind() or stop; break;
//     case eng::VideoStatus::failed: hide the picture; break;   // damaged data, logged
//   }
//
// What is opened: bytes in memory, a local file (a path or a "file:" address; regular files
// only), or an http or https address (read on the calling thread: a slow server stalls it, so the
// game downloads first and plays the bytes). Every other address (FFmpeg's "concat:", "subfile,",
// "data:", "pipe:", "ftp://", devices, ...) is refused before FFmpeg sees it, FFmpeg opens only the
// protocols the source needs, and a container never opens a second resource. A video larger than
// VideoLimits (bytes, or a frame over the picture cap) is refused. Only whole, undamaged frames are
// ever handed out.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Picture.h"

namespace eng {

struct VideoLimits {
  // The largest frame, as for downloaded pictures.
  PictureLimits picture;
  // The largest file, in bytes (the HTTP body cap by default).
  int64_t maxBytes = 32LL << 20;
  // A network read that delivers nothing for this long fails.
  double networkTimeoutSeconds = 10.0;
};

enum class VideoStatus {
  frame,    // a new frame is current
  waiting,  // the current frame is still the one for this time
  ended,    // no frame after the current one
  failed,   // not open, or damaged data: stopped
};

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Whether Open would try `location`; `why` tells what is refused.
  static bool IsAllowedLocation(std::string_view location, std::string* why = nullptr);

  // A local file or an http(s) address.
  bool Open(const std::string& location, const VideoLimits& limits = {});
  // Encoded bytes (kept alive by the decoder); `name` is for log lines.
  bool OpenBytes(std::shared_ptr<const std::string> bytes, const std::string& name, const VideoLimits& limits = {});
  void Close();

  bool isOpen() const;
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The stream's length in seconds; 0 when the file does not say.
  double duration() const { return duration_; }
  // Frames per second the file declares; 0 when it does not say.
  double frameRate() const { return frameRate_; }

  // Makes current the last frame whose time is at or before `seconds` (0 = the first frame's
  // time). Frames skipped on the way are decoded but not converted.
  VideoStatus Advance(double seconds);
  // Back to the start (for looping); the current frame stays until the next Advance.
  bool Rewind();

  // The current frame: width x height RGBA pixels, rows top-down; empty before the first.
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  // Play time of the current frame, seconds (negative before the first).
  double frameTime() const { return frameTime_; }
  // Frames made current since opening (each conversion counts once).
  int64_t framesShown() const { return framesShown_; }
  bool ended() const { return ended_; }
  bool failed() const { return failed_; }

 private:
  struct State;
  bool OpenSource(const VideoLimits& limits);
  bool Fail(const std::string& why, int code = 0);
  int ReceiveNext();

  std::unique_ptr<State> state_;
  std::string name_;
  std::vector<uint8_t> rgba_;
  int width_ = 0;
  int height_ = 0;
  double duration_ = 0;
  double frameRate_ = 0;
  double frameTime_ = -1;
  int64_t framesShown_ = 0;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace eng
