#include "engine/video/MediaInput.h"

extern "C" {
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstring>

namespace eng::ffmpeg {
namespace {

constexpr int kIoBufferBytes = 64 * 1024;
// Demuxers a promotion video may come in. Playlists, concatenations, image sequences and devices
// are not among them, so a file cannot make FFmpeg read anything else.
constexpr const char* kContainers = "mov,matroska,avi";

int ReadSource(void* opaque, uint8_t* buffer, int wanted) {
  MediaSource& s = *static_cast<MediaSource*>(opaque);
  // One byte beyond the cap is asked for, to tell a file of exactly the cap from a larger one.
  const int64_t room = s.maxBytes + 1 - s.pos;
  if (room <= 0) {
    s.overCap = true;
    return AVERROR(EFBIG);
  }
  const int n = static_cast<int>(std::min<int64_t>(wanted, room));
  int got = 0;
  if (s.bytes) {
    const int64_t left = static_cast<int64_t>(s.bytes->size()) - s.pos;
    if (left <= 0) return AVERROR_EOF;
    got = static_cast<int>(std::min<int64_t>(n, left));
    std::memcpy(buffer, s.bytes->data() + s.pos, static_cast<size_t>(got));
  } else {
    got = avio_read(s.inner, buffer, n);
    if (got < 0) return got;
    if (got == 0) return AVERROR_EOF;
  }
  s.pos += got;
  if (s.pos > s.maxBytes) {
    s.overCap = true;
    return AVERROR(EFBIG);
  }
  return got;
}

int64_t SeekSource(void* opaque, int64_t offset, int whence) {
  MediaSource& s = *static_cast<MediaSource*>(opaque);
  const int64_t size = s.bytes ? static_cast<int64_t>(s.bytes->size()) : (s.size >= 0 ? s.size : avio_size(s.inner));
  if (whence & AVSEEK_SIZE) return size >= 0 ? size : AVERROR(ENOSYS);
  whence &= ~AVSEEK_FORCE;
  int64_t target = 0;
  if (whence == SEEK_SET) target = offset;
  else if (whence == SEEK_CUR) target = s.pos + offset;
  else if (whence == SEEK_END && size >= 0) target = size + offset;
  else return AVERROR(EINVAL);
  if (target < 0 || (size >= 0 && target > size)) return AVERROR(EINVAL);
  if (s.inner) {
    const int64_t at = avio_seek(s.inner, target, SEEK_SET);
    if (at < 0) return at;
    target = at;
  }
  s.pos = target;
  return target;
}

// A container that names another file or address is not followed.
int RefuseNestedOpen(AVFormatContext* format, AVIOContext**, const char* url, int, AVDictionary**) {
  av_log(format, AV_LOG_WARNING, "the video names another resource (%s); it is not opened\n", url);
  return AVERROR(EPERM);
}

}  // namespace

MediaSource::~MediaSource() {
  if (inner) avio_closep(&inner);
}

MediaInput::~MediaInput() {
  if (format_) avformat_close_input(&format_);  // leaves the module's reader alone
  if (io_) {
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
}

int MediaInput::Open(const std::string& name) {
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
  if (!buffer) return AVERROR(ENOMEM);
  const bool seekable = source.bytes || (source.inner && (source.inner->seekable & AVIO_SEEKABLE_NORMAL));
  io_ = avio_alloc_context(buffer, kIoBufferBytes, 0, &source, ReadSource, nullptr, seekable ? SeekSource : nullptr);
  if (!io_) {
    av_free(buffer);
    return AVERROR(ENOMEM);
  }
  format_ = avformat_alloc_context();
  if (!format_) return AVERROR(ENOMEM);
  format_->pb = io_;
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  format_->io_open = RefuseNestedOpen;
  Dictionary options;
  options.Set("format_whitelist", kContainers);
  const int rc = avformat_open_input(&format_, name.c_str(), nullptr, options.get());
  if (rc < 0) format_ = nullptr;  // freed by FFmpeg
  return rc;
}

}  // namespace eng::ffmpeg
