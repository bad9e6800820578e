#pragma once
// Writes RGBA frames into a video file: H.264 in MP4 where the system's libavcodec has an H.264
// encoder (libx264), MPEG-4 part 2 otherwise. The file is written to a temporary beside the
// target and renamed over it only by a successful Finish(), so the target name never holds half
// a video. Every failure writes one log line and returns false.
//
//   eng::VideoEncoder video;
//   if (!video.Open("out/run.mp4", 1280, 720, 60)) return false;
//   for (each frame) {
//     SDL_Surface* shot = RenderDevice::Get().CaptureFrame();   // RGBA32, rows top-down
//     bool ok = shot && video.AddFrame(shot->pixels, shot->pitch);
//     SDL_FreeSurface(shot);
//     if (!ok) return false;                       // the temporary is already removed
//   }
//   return video.Finish();                         // true: out/run.mp4 is complete
//
// Frames are shown 1/fps apart in the order given. A frame's size is the one given to Open
// (odd sizes are encoded one pixel smaller, since the encoders need even sizes). Destroying an
// encoder that was not finished removes the temporary and leaves the target untouched.
// Main thread or any one thread; not shared between threads.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct AVCodec;
struct AVCodecContext;
struct AVPacket;
struct AVStream;

namespace eng {

struct VideoEncoderSettings {
  // Constant-quality factor for H.264 (0 lossless .. 51; 18..23 looks clean).
  int h264Crf = 20;
  // Speed against size for H.264 ("ultrafast" .. "veryslow").
  std::string h264Preset = "veryfast";
  // Quantiser for MPEG-4 part 2 (2 best .. 31).
  int mpeg4Quality = 3;
  // Never use H.264 (tests of the fallback).
  bool forceMpeg4 = false;
  // A sound track (AAC) of this many samples a second and channels (1 or 2); 0: no sound.
  int soundRate = 0;
  int soundChannels = 0;
};

class VideoEncoder {
 public:
  VideoEncoder();
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Starts a video of `width` x `height` pixels at `fps` frames per second into `path` (its
  // extension picks the container; MP4 when it names none FFmpeg knows). A video still open is
  // abandoned first.
  bool Open(const std::filesystem::path& path, int width, int height, int fps,
            const VideoEncoderSettings& settings = {});
  // Adds one frame: `height` rows of `width` RGBA pixels, top row first, `strideBytes` apart
  // (0: width x 4), as RenderDevice::CaptureFrame's surface holds them.
  bool AddFrame(const void* rgba, int strideBytes = 0);
  // Adds sound (with a sound track opened): `frames` sample frames of 16-bit PCM, channels
  // interleaved. Sound and frames are timed independently from the start.
  bool AddSound(const int16_t* interleaved, int frames);
  // Flushes the encoder, completes the file and moves it to the target name.
  bool Finish();
  // Stops without a file: the temporary is removed.
  void Abandon();

  bool isOpen() const;
  // "h264" or "mpeg4" while open (and after Finish).
  const std::string& codecName() const { return codecName_; }
  int64_t framesWritten() const { return frames_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct State;
  bool Fail(const std::string& what, int code);
  bool Drain(AVCodecContext* encoder, AVPacket* packet, AVStream* stream, const char* what, bool flushing);
  bool DrainPictures(bool flushing);
  bool DrainSound(bool flushing);
  bool EncodeSound(const int16_t* from, int frames);
  bool OpenSound(const VideoEncoderSettings& settings);
  // Opens an encoder for one track of the file and describes the track from it.
  bool OpenTrack(AVCodecContext& c, const AVCodec& encoder, AVStream& stream, const char* what);

  std::unique_ptr<State> state_;
  std::string codecName_;
  int64_t frames_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace eng
