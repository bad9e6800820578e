/*
 * Turns RGBA pictures and optional 16-bit sound into one media file through FFmpeg, with
 * everything that belongs to the current file held in one State. Open picks the container and
 * encoders, adds the tracks and writes the header. AddFrame and AddSound convert their input, send
 * it to their own encoder and drain the packets into the shared muxer, in whatever mix the caller
 * likes. Finish flushes the encoders, writes the trailer, closes the file and renames it. Fail
 * destroys the State, so a method whose helper returned false has to return at once without
 * touching it.
 */
#include "engine/video/VideoEncoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <vector>

#include <cstdio>
#include <random>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/video/Ffmpeg.h"

namespace eng {
namespace fs = std::filesystem;
using namespace ffmpeg;

// All that one output file needs. Destroying it is the one way of cleaning up: Open, Fail and
// Abandon do so by resetting state_.
struct VideoEncoder::State {
  fs::path target;
  // Empty until Open has settled on an encoder, which tells the destructor that there is nothing
  // to remove.
  fs::path temporary;
  AVFormatContext* format = nullptr;  // owns the stream and, once open, the file
  AVStream* stream = nullptr;
  CodecContextPtr codec;
  FramePtr frame;
  PacketPtr packet;
  SwsPtr sws;
  bool headerWritten = false;
  // Set after the rename in Finish; from then on isOpen() is false and the destructor deletes no
  // file.
  bool finished = false;
  // The sound track, when there is one.
  AVStream* soundStream = nullptr;
  CodecContextPtr sound;
  FramePtr soundFrame;
  PacketPtr soundPacket;
  SwrContext* resampler = nullptr;
  std::vector<int16_t> pendingSound;  // interleaved, less than one encoder frame
  // Sample frames sent to the encoder so far, which is also the timestamp of the next ones: at
  // 48000 Hz, 96000 stands for 2 seconds.
  int64_t soundPts = 0;

  // The file is closed before the context is freed, since avformat_free_context does not close it,
  // and before the removal, since some systems refuse to delete an open file. After a successful
  // Finish pb is already null.
  ~State() {
    swr_free(&resampler);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
    if (!finished && !temporary.empty()) {
      // The error code keeps remove from throwing inside a destructor; a temporary that was never
      // created is not an error.
      std::error_code ec;
      fs::remove(temporary, ec);
    }
  }
};

namespace {

// "<name>.tmp-<random>" beside the target, so that two writers of one name never share a file.
fs::path TemporaryBeside(const fs::path& target) {
  // Seeded once per thread. The suffix fills 5 + 16 + 1 = 22 of the 24 bytes, and += joins it to
  // the file name: run.mp4 becomes run.mp4.tmp-0123456789abcdef in the same folder, so the final
  // rename stays within one file system.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".tmp-%016llx", static_cast<unsigned long long>(random()));
  fs::path t = target;
  t += suffix;
  return t;
}

// Null when this libavcodec was built without libx264; Open then turns to MPEG-4.
const AVCodec* FindH264() {
  // Only libx264 writes H.264 that every player reads; hardware wrappers need devices.
  return avcodec_find_encoder_by_name("libx264");
}

}  // namespace

// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::isOpen() const { return state_ && !state_->finished; }

// Logs, destroys the State and returns false, so that callers can write "return Fail(...)". The
// target's name is copied first because the reset frees it. Any reference into the State, such as
// the local `s` of the callers, dangles afterwards. A code of 0 means that there is no FFmpeg
// error text to add.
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
  // Resetting deletes the unfinished temporary of an earlier video. The new State is made before
  // the arguments are checked so that Fail can name the target.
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

  // Chosen from the target's name and handed over explicitly below, because the temporary's name
  // ends in the random suffix and tells FFmpeg nothing about the format.
  const AVOutputFormat* container = av_guess_format(nullptr, path.filename().string().c_str(), nullptr);
  if (!container) container = av_guess_format("mp4", nullptr, nullptr);
  if (!container) return Fail("this FFmpeg has no MP4 writer", 0);

  const AVCodec* encoder = settings.forceMpeg4 ? nullptr : FindH264();
  // Only 1 means yes; 0 and a negative "unknown" both drop H.264 for MPEG-4. The same query after
  // the fallback refuses a container that cannot hold that either, such as WebM.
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
  // Must come from av_strdup, as the context frees it itself. It covers files the muxer opens on
  // its own, such as the second opening with which faststart moves the index; the options for
  // avio_open2 cover only that one call.
  s.format->protocol_whitelist = av_strdup("file");

  s.stream = avformat_new_stream(s.format, nullptr);
  if (!s.stream) return Fail("cannot add a video stream", AVERROR(ENOMEM));
  s.codec.reset(avcodec_alloc_context3(encoder));
  if (!s.codec) return Fail("cannot set up the encoder", AVERROR(ENOMEM));
  AVCodecContext& c = *s.codec;
  // Clearing the lowest bit rounds down to an even size, as 4:2:0 colour needs: 1279 becomes 1278.
  // The scaler below shrinks the picture to that size, so no column is cut off.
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
    // Encodes at a fixed quantiser instead of a bit rate. The quality is given in lambda units:
    // the default of 3 becomes 3 x 118 = 354.
    c.flags |= AV_CODEC_FLAG_QSCALE;
    c.global_quality = FF_QP2LAMBDA * settings.mpeg4Quality;
  }
  if (!OpenTrack(c, *encoder, *s.stream, "video stream")) return false;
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

  // The sound track has to be added before the header is written, since the header describes the
  // tracks.
  if (settings.soundRate > 0 && !OpenSound(settings)) return false;

  Dictionary ioOptions;
  ioOptions.Set("protocol_whitelist", "file");
  rc = avio_open2(&s.format->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr, ioOptions.get());
  if (rc < 0) return Fail("cannot create the file " + s.temporary.string(), rc);
  Dictionary muxOptions;
  // The index before the frames, so that a player can start while the file is still arriving.
  if (std::string(container->name).find("mp4") != std::string::npos) muxOptions.Set("movflags", "+faststart");
  // The muxer may replace the streams' time bases here, which is why Drain reads the stream's
  // value for each packet.
  rc = avformat_write_header(s.format, muxOptions.get());
  if (rc < 0) return Fail("cannot write the file's header", rc);
  s.headerWritten = true;
  return true;
}

// The global header flag must be set before the encoder is opened, or the codec's setup data would
// go into the packets instead of the track description. The parameters are copied after opening,
// because only then does that data exist.
bool VideoEncoder::OpenTrack(AVCodecContext& c, const AVCodec& encoder, AVStream& stream, const char* what) {
  if (state_->format->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int rc = avcodec_open2(&c, &encoder, nullptr);
  if (rc < 0) return Fail(std::string("cannot open the ") + encoder.name + " encoder", rc);
  rc = avcodec_parameters_from_context(stream.codecpar, &c);
  if (rc < 0) return Fail(std::string("cannot describe the ") + what, rc);
  stream.time_base = c.time_base;
  return true;
}

bool VideoEncoder::OpenSound(const VideoEncoderSettings& settings) {
  State& s = *state_;
  // A first bound only: a rate within it that the AAC encoder does not support still fails in
  // OpenTrack.
  if (settings.soundRate < 8000 || settings.soundRate > 96000 || settings.soundChannels < 1 || settings.soundChannels > 2)
    return Fail("a sound track of " + std::to_string(settings.soundRate) + " Hz and " +
                    std::to_string(settings.soundChannels) + " channels is not 8000..96000 Hz, 1 or 2 channels", 0);
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!encoder) return Fail("this FFmpeg has no AAC encoder", 0);
  s.soundStream = avformat_new_stream(s.format, nullptr);
  s.sound.reset(avcodec_alloc_context3(encoder));
  if (!s.soundStream || !s.sound) return Fail("cannot add a sound track", AVERROR(ENOMEM));
  AVCodecContext& c = *s.sound;
  c.sample_fmt = AV_SAMPLE_FMT_FLTP;
  c.sample_rate = settings.soundRate;
  av_channel_layout_default(&c.ch_layout, settings.soundChannels);
  c.bit_rate = 64000 * settings.soundChannels;
  c.time_base = AVRational{1, settings.soundRate};
  if (!OpenTrack(c, *encoder, *s.soundStream, "sound track")) return false;
  s.soundFrame.reset(av_frame_alloc());
  s.soundPacket.reset(av_packet_alloc());
  if (!s.soundFrame || !s.soundPacket) return Fail("out of memory", AVERROR(ENOMEM));
  s.soundFrame->format = c.sample_fmt;
  s.soundFrame->sample_rate = c.sample_rate;
  // The encoder sets frame_size while opening, so this has to follow OpenTrack. The buffer holds
  // that many sample frames, the most EncodeSound ever puts in.
  s.soundFrame->nb_samples = c.frame_size;
  int rc = av_channel_layout_copy(&s.soundFrame->ch_layout, &c.ch_layout);
  if (rc >= 0) rc = av_frame_get_buffer(s.soundFrame.get(), 0);
  if (rc < 0) return Fail("cannot allocate a sound frame", rc);
  // Rate and layout are equal on both sides, so only interleaved 16-bit turns into planar float.
  // Each call therefore gives out as many sample frames as it takes in, and nothing has to be
  // flushed from it later.
  rc = swr_alloc_set_opts2(&s.resampler, &c.ch_layout, c.sample_fmt, c.sample_rate, &c.ch_layout, AV_SAMPLE_FMT_S16,
                           c.sample_rate, 0, nullptr);
  if (rc >= 0) rc = swr_init(s.resampler);
  if (rc < 0) return Fail("cannot set up the sound conversion", rc);
  return true;
}

bool VideoEncoder::AddSound(const int16_t* interleaved, int frames) {
  // Sound without a track is only logged and leaves an open video going, whereas bad arguments
  // below go through Fail and end the video.
  if (!isOpen() || !state_->sound) {
    LogError("VideoEncoder: sound was added with no sound track open");
    return false;
  }
  if (frames < 0 || (frames > 0 && !interleaved)) return Fail("sound without samples was added", 0);
  State& s = *state_;
  const int channels = s.sound->ch_layout.nb_channels;
  s.pendingSound.insert(s.pendingSound.end(), interleaved, interleaved + static_cast<ptrdiff_t>(frames) * channels);
  // Counted in single values, not sample frames. With 1024-frame stereo blocks this is 2048:
  // adding 2500 frames (5000 values) encodes two blocks (4096) and keeps 904 values, or 452
  // frames, for the next call.
  const auto frameSamples = static_cast<size_t>(s.sound->frame_size) * channels;
  size_t used = 0;
  for (; s.pendingSound.size() - used >= frameSamples; used += frameSamples)
    if (!EncodeSound(s.pendingSound.data() + used, s.sound->frame_size)) return false;
  // Erased once after the loop, so the rest is moved only one time however many blocks were
  // encoded.
  s.pendingSound.erase(s.pendingSound.begin(), s.pendingSound.begin() + static_cast<ptrdiff_t>(used));
  return true;
}

// Encodes `frames` sample frames (a whole encoder frame, or the last, shorter one).
bool VideoEncoder::EncodeSound(const int16_t* from, int frames) {
  State& s = *state_;
  // The encoder may still hold a reference to the last buffer; this makes a fresh one in that
  // case, so that queued sound is not overwritten.
  int rc = av_frame_make_writable(s.soundFrame.get());
  if (rc < 0) return Fail("cannot reuse the sound frame", rc);
  s.soundFrame->nb_samples = frames;
  const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(from)};
  rc = swr_convert(s.resampler, s.soundFrame->data, frames, in, frames);
  if (rc < 0) return Fail("cannot convert the sound", rc);
  s.soundFrame->pts = s.soundPts;
  s.soundPts += frames;
  rc = avcodec_send_frame(s.sound.get(), s.soundFrame.get());
  if (rc < 0) return Fail("the sound encoder refused the sound", rc);
  return DrainSound(false);
}

// Writes every packet the encoder has ready for `stream`.
bool VideoEncoder::Drain(AVCodecContext* encoder, AVPacket* packet, AVStream* stream, const char* what, bool flushing) {
  for (;;) {
    int rc = avcodec_receive_packet(encoder, packet);
    // EAGAIN means that the encoder wants more input, EOF that a flush is complete; both are the
    // normal end.
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0) return Fail(std::string(what) + (flushing ? " failed while finishing" : " failed"), rc);
    // From encoder ticks to the stream's: at 60 fps, pts 90 (1.5 s) becomes 23040 in a stream that
    // counts 1/15360 s.
    av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
    packet->stream_index = stream->index;
    rc = av_interleaved_write_frame(state_->format, packet);  // takes the packet's data
    if (rc < 0) return Fail("cannot write to the file", rc);
  }
}

bool VideoEncoder::DrainPictures(bool flushing) {
  State& s = *state_;
  return Drain(s.codec.get(), s.packet.get(), s.stream, "the encoder", flushing);
}

bool VideoEncoder::DrainSound(bool flushing) {
  State& s = *state_;
  return Drain(s.sound.get(), s.soundPacket.get(), s.soundStream, "the sound encoder", flushing);
}

bool VideoEncoder::AddFrame(const void* rgba, int strideBytes) {
  if (!isOpen()) {
    LogError("VideoEncoder: a frame was added with no video open");
    return false;
  }
  if (!rgba) return Fail("a frame without pixels was added", 0);
  // Zero stands for tightly packed rows, 5120 bytes at a width of 1280. Negative strides are
  // refused by the next check, so bottom-up pictures cannot be passed.
  if (strideBytes == 0) strideBytes = width_ * 4;
  if (strideBytes < width_ * 4) return Fail("a frame's rows are shorter than its width", 0);
  State& s = *state_;
  // An encoder that looks ahead can still be using the previous picture's buffer; without this its
  // pixels would change under it.
  int rc = av_frame_make_writable(s.frame.get());
  if (rc < 0) return Fail("cannot reuse the frame", rc);
  const uint8_t* planes[1] = {static_cast<const uint8_t*>(rgba)};
  const int strides[1] = {strideBytes};
  sws_scale(s.sws.get(), planes, strides, 0, height_, s.frame->data, s.frame->linesize);
  // One tick of the time base is one frame, so the frame's number is its timestamp. It is raised
  // only once the encoder has accepted the picture.
  s.frame->pts = frames_;
  rc = avcodec_send_frame(s.codec.get(), s.frame.get());
  if (rc < 0) return Fail("the encoder refused a frame", rc);
  ++frames_;
  return DrainPictures(false);
}

// The order matters: the encoders give up their delayed packets, the trailer completes the index,
// closing writes out buffered bytes, and only then does the file take the target's name. A failure
// at any step leaves the target as it was.
bool VideoEncoder::Finish() {
  if (!isOpen()) {
    LogError("VideoEncoder: Finish with no video open");
    return false;
  }
  if (frames_ == 0) return Fail("no frame was added", 0);
  State& s = *state_;
  // A null frame starts the flush; the encoder takes no more pictures after it.
  int rc = avcodec_send_frame(s.codec.get(), nullptr);
  if (rc < 0) return Fail("the encoder could not finish", rc);
  if (!DrainPictures(true)) return false;
  if (s.sound) {
    const int channels = s.sound->ch_layout.nb_channels;
    // AddSound stores whole sample frames, so this divides evenly, and it leaves less than one
    // encoder frame here: 904 stereo values are 452 frames.
    const int rest = static_cast<int>(s.pendingSound.size()) / channels;
    if (rest > 0) {
      // The last frame may be short where the encoder allows it; otherwise it is filled with silence.
      const bool small = s.sound->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
      if (!small) s.pendingSound.resize(static_cast<size_t>(s.sound->frame_size) * channels, 0);
      if (!EncodeSound(s.pendingSound.data(), small ? rest : s.sound->frame_size)) return false;
    }
    rc = avcodec_send_frame(s.sound.get(), nullptr);
    if (rc < 0) return Fail("the sound encoder could not finish", rc);
    if (!DrainSound(true)) return false;
  }
  rc = av_write_trailer(s.format);
  if (rc < 0) return Fail("cannot complete the file", rc);
  // Buffered data may be written only now, so a full disk can first show here; the result is
  // checked before the rename.
  rc = avio_closep(&s.format->pb);
  if (rc < 0) return Fail("cannot close the file", rc);
  std::error_code ec;
  fs::rename(s.temporary, s.target, ec);
  if (ec) {
    LogError("VideoEncoder: cannot move the finished video to ", s.target.string(), " (", ec.message(), ")");
    // The system's error is not an FFmpeg code, so this logs by itself instead of calling Fail;
    // the reset still removes the temporary.
    state_.reset();
    return false;
  }
  // The State is kept, but further AddFrame, AddSound or Finish calls are logged and refused until
  // the next Open.
  s.finished = true;
  return true;
}

}  // namespace eng
