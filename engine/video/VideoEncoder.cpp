#include "engine/video/VideoEncoder.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <cstdio>
#include <random>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/video/Ffmpeg.h"

namespace eng {
namespace fs = std::filesystem;
using namespace ffmpeg;

struct VideoEncoder::State {
  fs::path target;
  fs::path temporary;
  AVFormatContext* format = nullptr;  // owns the stream and, once open, the file
  AVStream* stream = nullptr;
  CodecContextPtr codec;
  FramePtr frame;
  PacketPtr packet;
  SwsPtr sws;
  bool headerWritten = false;
  bool finished = false;

  ~State() {
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
    if (!finished && !temporary.empty()) {
      std::error_code ec;
      fs::remove(temporary, ec);
    }
  }
};

namespace {

// "<name>.tmp-<random>" beside the target, so that two writers of one name never share a file.
fs::path TemporaryBeside(const fs::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".tmp-%016llx", static_cast<unsigned long long>(random()));
  fs::path t = target;
  t += suffix;
  return t;
}

const AVCodec* FindH264() {
  // Only libx264 writes H.264 that every player reads; hardware wrappers need devices.
  return avcodec_find_encoder_by_name("libx264");
}

}  // namespace

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::isOpen() const { return state_ && !state_->finished; }

bool VideoEncoder::Fail(const std::string& what, int code) {
  const std::string target = state_ ? state_->target.string() : std::string();
  if (code != 0)
    LogError("VideoEncoder: ", what, " for ", target, " (", ErrorText(code), ")");
  else
    LogError("VideoEncoder: ", what, " for ", target);
  state_.reset();  // removes the temporary
  return false;
}

void VideoEncoder::Abandon() { state_.reset(); }

bool VideoEncoder::Open(const fs::path& path, int width, int height, int fps, const VideoEncoderSettings& settings) {
  RouteLogOnce();
  state_.reset();
  frames_ = 0;
  codecName_.clear();
  width_ = width;
  height_ = height;
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.target = path;
  if (path.empty() || path.filename().empty()) return Fail("no file name given", 0);
  if (width < 2 || height < 2 || width > 8192 || height > 8192)
    return Fail("a frame size of " + std::to_string(width) + " x " + std::to_string(height) +
                    " is outside 2..8192 pixels", 0);
  if (fps < 1 || fps > 240) return Fail("a frame rate of " + std::to_string(fps) + " is outside 1..240", 0);

  const AVOutputFormat* container = av_guess_format(nullptr, path.filename().string().c_str(), nullptr);
  if (!container) container = av_guess_format("mp4", nullptr, nullptr);
  if (!container) return Fail("this FFmpeg has no MP4 writer", 0);

  const AVCodec* encoder = settings.forceMpeg4 ? nullptr : FindH264();
  if (encoder && avformat_query_codec(container, encoder->id, FF_COMPLIANCE_NORMAL) != 1) encoder = nullptr;
  if (!encoder) encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!encoder) return Fail("this FFmpeg has neither an H.264 nor an MPEG-4 encoder", 0);
  if (avformat_query_codec(container, encoder->id, FF_COMPLIANCE_NORMAL) != 1)
    return Fail(std::string("the container ") + container->name + " cannot hold " + encoder->name, 0);
  const bool h264 = encoder->id == AV_CODEC_ID_H264;
  codecName_ = h264 ? "h264" : "mpeg4";

  s.temporary = TemporaryBeside(path);
  // Only the file protocol, and an explicit "file:" so that no part of the name reads as another.
  const std::string url = "file:" + s.temporary.string();
  int rc = avformat_alloc_output_context2(&s.format, container, nullptr, url.c_str());
  if (rc < 0 || !s.format) return Fail("cannot set up the container", rc);
  s.format->protocol_whitelist = av_strdup("file");

  s.stream = avformat_new_stream(s.format, nullptr);
  if (!s.stream) return Fail("cannot add a video stream", AVERROR(ENOMEM));
  s.codec.reset(avcodec_alloc_context3(encoder));
  if (!s.codec) return Fail("cannot set up the encoder", AVERROR(ENOMEM));
  AVCodecContext& c = *s.codec;
  c.width = width & ~1;
  c.height = height & ~1;
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.time_base = AVRational{1, fps};
  c.framerate = AVRational{fps, 1};
  c.gop_size = fps;  // a key frame every second keeps seeking and looping cheap
  c.sample_aspect_ratio = AVRational{1, 1};
  if (h264) {
    av_opt_set(c.priv_data, "preset", settings.h264Preset.c_str(), 0);
    av_opt_set_int(c.priv_data, "crf", settings.h264Crf, 0);
  } else {
    c.flags |= AV_CODEC_FLAG_QSCALE;
    c.global_quality = FF_QP2LAMBDA * settings.mpeg4Quality;
  }
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  rc = avcodec_open2(&c, encoder, nullptr);
  if (rc < 0) return Fail(std::string("cannot open the ") + encoder->name + " encoder", rc);
  rc = avcodec_parameters_from_context(s.stream->codecpar, &c);
  if (rc < 0) return Fail("cannot describe the video stream", rc);
  s.stream->time_base = c.time_base;
  s.stream->avg_frame_rate = c.framerate;

  s.frame.reset(av_frame_alloc());
  s.packet.reset(av_packet_alloc());
  if (!s.frame || !s.packet) return Fail("out of memory", AVERROR(ENOMEM));
  s.frame->format = c.pix_fmt;
  s.frame->width = c.width;
  s.frame->height = c.height;
  rc = av_frame_get_buffer(s.frame.get(), 0);
  if (rc < 0) return Fail("cannot allocate a frame", rc);
  s.sws.reset(sws_getContext(width, height, AV_PIX_FMT_RGBA, c.width, c.height, c.pix_fmt, SWS_BILINEAR,
                             nullptr, nullptr, nullptr));
  if (!s.sws) return Fail("cannot set up the RGBA to YUV conversion", 0);

  Dictionary ioOptions;
  ioOptions.Set("protocol_whitelist", "file");
  rc = avio_open2(&s.format->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, ioOptions.get());
  if (rc < 0) return Fail("cannot create the file " + s.temporary.string(), rc);
  Dictionary muxOptions;
  // The index before the frames, so that a player can start while the file is still arriving.
  if (std::string(container->name).find("mp4") != std::string::npos) muxOptions.Set("movflags", "+faststart");
  rc = avformat_write_header(s.format, muxOptions.get());
  if (rc < 0) return Fail("cannot write the file's header", rc);
  s.headerWritten = true;
  return true;
}

bool VideoEncoder::Drain(bool flushing) {
  State& s = *state_;
  for (;;) {
    int rc = avcodec_receive_packet(s.codec.get(), s.packet.get());
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0) return Fail(flushing ? "the encoder failed while finishing" : "the encoder failed", rc);
    av_packet_rescale_ts(s.packet.get(), s.codec->time_base, s.stream->time_base);
    s.packet->stream_index = s.stream->index;
    rc = av_interleaved_write_frame(s.format, s.packet.get());  // takes the packet's data
    if (rc < 0) return Fail("cannot write to the file", rc);
  }
}

bool VideoEncoder::AddFrame(const void* rgba, int strideBytes) {
  if (!isOpen()) {
    LogError("VideoEncoder: a frame was added with no video open");
    return false;
  }
  if (!rgba) return Fail("a frame without pixels was added", 0);
  if (strideBytes == 0) strideBytes = width_ * 4;
  if (strideBytes < width_ * 4) return Fail("a frame's rows are shorter than its width", 0);
  State& s = *state_;
  int rc = av_frame_make_writable(s.frame.get());
  if (rc < 0) return Fail("cannot reuse the frame", rc);
  const uint8_t* planes[1] = {static_cast<const uint8_t*>(rgba)};
  const int strides[1] = {strideBytes};
  sws_scale(s.sws.get(), planes, strides, 0, height_, s.frame->data, s.frame->linesize);
  s.frame->pts = frames_;
  rc = avcodec_send_frame(s.codec.get(), s.frame.get());
  if (rc < 0) return Fail("the encoder refused a frame", rc);
  ++frames_;
  return Drain(false);
}

bool VideoEncoder::Finish() {
  if (!isOpen()) {
    LogError("VideoEncoder: Finish with no video open");
    return false;
  }
  if (frames_ == 0) return Fail("no frame was added", 0);
  State& s = *state_;
  int rc = avcodec_send_frame(s.codec.get(), nullptr);
  if (rc < 0) return Fail("the encoder could not finish", rc);
  if (!Drain(true)) return false;
  rc = av_write_trailer(s.format);
  if (rc < 0) return Fail("cannot complete the file", rc);
  rc = avio_closep(&s.format->pb);
  if (rc < 0) return Fail("cannot close the file", rc);
  std::error_code ec;
  fs::rename(s.temporary, s.target, ec);
  if (ec) {
    LogError("VideoEncoder: cannot move the finished video to ", s.target.string(), " (", ec.message(), ")");
    state_.reset();
    return false;
  }
  s.finished = true;
  return true;
}

}  // namespace eng
