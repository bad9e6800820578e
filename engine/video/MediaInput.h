#pragma once
// Private to engine/video: a container opened for reading through the module's own reader, so
// that FFmpeg reads only the bytes in memory or the one stream opened for it, never past the
// byte cap, never another resource a file names, and only the containers a video comes in.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/video/Ffmpeg.h"

namespace eng::ffmpeg {

// What the demuxer reads: bytes in memory or a file or network stream FFmpeg opened.
struct MediaSource {
  std::shared_ptr<const std::string> bytes;
  AVIOContext* inner = nullptr;  // owned
  int64_t pos = 0;
  int64_t size = -1;  // unknown for some network answers
  int64_t maxBytes = 0;
  bool overCap = false;  // a read went past maxBytes

  MediaSource() = default;
  MediaSource(const MediaSource&) = delete;
  MediaSource& operator=(const MediaSource&) = delete;
  ~MediaSource();
};

class MediaInput {
 public:
  MediaInput() = default;
  MediaInput(const MediaInput&) = delete;
  MediaInput& operator=(const MediaInput&) = delete;
  ~MediaInput();

  MediaSource source;  // set up before Open
  // Opens the container (`name` is for FFmpeg's messages); an FFmpeg error code on failure.
  int Open(const std::string& name);
  AVFormatContext* format() const { return format_; }

 private:
  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
};

}  // namespace eng::ffmpeg
