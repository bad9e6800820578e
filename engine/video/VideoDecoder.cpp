/*
 * Plays the picture of a video file, network stream or byte block, one RGBA frame at a time. Open
 * and OpenBytes set up a size-capped source, and OpenSource checks the container and prepares the
 * decoder. Advance then pulls frames through ReceiveNext into `next`, moves those that are due
 * into `current` and converts the latest into rgba_. Most failures go through Fail, which drops
 * the whole state, so a new Open or OpenBytes is needed before anything plays again.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavutil/avstring.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/video/Ffmpeg.h"
#include "engine/video/MediaInput.h"

namespace eng {
namespace fs = std::filesystem;
using namespace ffmpeg;

namespace {

constexpr const char* kFileProtocols = "file";
// https runs over tls, and tls over tcp, so the lower layers must be listed too.
constexpr const char* kNetworkProtocols = "http,https,tcp,tls";

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWith(std::string_view s, std::string_view prefix) { return Lower(s.substr(0, prefix.size())) == prefix; }

bool IsFfmpegProtocol(std::string_view name) {
  void* opaque = nullptr;
  // Input and output protocols are separate lists, and each walk has to start from a null cursor.
  for (int output = 0; output < 2; ++output) {
    opaque = nullptr;
    while (const char* p = avio_enum_protocols(&opaque, output))
      if (Lower(name) == p) return true;
  }
  return false;
}

// The local path a location names ("file:" addresses without their prefix).
std::string LocalPath(std::string_view location) {
  if (StartsWith(location, "file://")) return std::string(location.substr(7));
  if (StartsWith(location, "file:")) return std::string(location.substr(5));
  return std::string(location);
}

// Cuts at 200 bytes, so a very long address cannot flood the log.
std::string Quoted(std::string_view s) {
  std::string out = "'";
  out.append(s.substr(0, 200));
  if (s.size() > 200) out += "...";
  return out + "'";
}

}  // namespace

// What lives from a successful open to Close or Fail. `next` is decoded one frame ahead, because a
// frame's time is known only once it is decoded.
struct VideoDecoder::State {
  MediaInput input;
  CodecContextPtr codec;
  SwsPtr sws;
  PacketPtr packet;
  FramePtr next;     // decoded, waiting for its time
  FramePtr current;  // the frame in rgba_
  bool hasNext = false;
  double nextTime = 0;
  int stream = -1;
  AVRational timeBase{1, 1};
  // The first timestamp seen; frame times are counted from it, so a video whose stamps start at
  // 9000 still begins at 0 seconds.
  int64_t firstPts = AV_NOPTS_VALUE;
  // Used for frames without a timestamp when the stream gives no rate: 0.04 seconds.
  double frameStep = 1.0 / 25;
  // The container has reached its end; the decoder may still hold frames.
  bool flushed = false;
  int64_t packetsRead = 0;
  // 0 when the container does not say, which turns off the check for a file cut short.
  int64_t packetsDeclared = 0;

  AVFormatContext* format() const { return input.format(); }
  MediaSource& source() { return input.source; }
};

// Defaulted here, where State is a complete type that state_ can delete.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isOpen() const { return static_cast<bool>(state_); }

void VideoDecoder::Close() {
  state_.reset();
  rgba_.clear();
  width_ = height_ = 0;
  duration_ = frameRate_ = 0;
  // Negative means that no frame has been taken yet.
  frameTime_ = -1;
  framesShown_ = 0;
  ended_ = failed_ = false;
}

// Logs the reason, drops the state and returns false, so callers can return its result directly.
// References into the state dangle afterwards. EFBIG is left out of the message because it is the
// reader's own cap code, and `why` already tells of the cap.
bool VideoDecoder::Fail(const std::string& why, int code) {
  if (code != 0 && code != AVERROR(EFBIG))
    LogWarning("VideoDecoder: ", Quoted(name_), " ", why, " (", ErrorText(code), ")");
  else
    LogWarning("VideoDecoder: ", Quoted(name_), " ", why);
  state_.reset();
  rgba_.clear();  // nothing of a damaged video stays on show
  failed_ = true;
  return false;
}

// Judges the text alone and opens nothing. `why` may be null; it is written only on refusal.
bool VideoDecoder::IsAllowedLocation(std::string_view location, std::string* why) {
  auto refuse = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  if (location.empty()) return refuse("no address given");
  if (std::any_of(location.begin(), location.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return refuse("the address holds control characters");
  if (StartsWith(location, "http://") || StartsWith(location, "https://")) {
    const size_t host = location.find("://") + 3;
    if (host >= location.size() || location[host] == '/') return refuse("the address names no host");
    return true;
  }
  if (StartsWith(location, "file://") && !LocalPath(location).starts_with("/"))
    return refuse("a file address must name a local path");
  if (StartsWith(location, "file:")) return !LocalPath(location).empty() || refuse("no path given");
  if (location == "-") return refuse("standard input is not a video source");
  // A leading scheme: letters, digits, "+", "-", "." before ":" (FFmpeg also reads "name," as a
  // nested protocol, as in "subfile,,start,0,end,0,,:file").
  const size_t run = std::min(location.size(), location.find_first_not_of(
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-."));
  // A run of the full length is a plain name such as "intro.mp4". In "clips/a:b.mp4" the run stops
  // at the slash, so the later colon does not count as a scheme.
  if (run > 0 && run < location.size()) {
    const std::string_view scheme = location.substr(0, run);
    if (location[run] == ':')
      return refuse("the scheme '" + std::string(scheme) + ":' is not http, https or file");
    // A comma is common in file names, so "one,two.mp4" passes unless the part before it is a
    // protocol FFmpeg knows.
    if (location[run] == ',' && IsFfmpegProtocol(scheme))
      return refuse("'" + std::string(scheme) + ",' reads as an FFmpeg protocol");
  }
  return true;
}

bool VideoDecoder::Open(const std::string& location, const VideoLimits& limits) {
  RouteLogOnce();
  Close();
  name_ = location;
  std::string why;
  if (!IsAllowedLocation(location, &why)) {
    LogWarning("VideoDecoder: refused ", Quoted(location), ": ", why);
    failed_ = true;
    return false;
  }
  state_ = std::make_unique<State>();
  MediaSource& source = state_->source();
  source.maxBytes = limits.maxBytes;
  const bool network = StartsWith(location, "http://") || StartsWith(location, "https://");
  std::string url;
  Dictionary options;
  if (network) {
    url = location;
    options.Set("protocol_whitelist", kNetworkProtocols);
    // FFmpeg takes this in microseconds: 10 seconds become 10000000.
    options.Set("rw_timeout", std::to_string(static_cast<int64_t>(limits.networkTimeoutSeconds * 1e6)));
    options.Set("tls_verify", "1");
  } else {
    std::error_code ec;
    const fs::path path = fs::absolute(LocalPath(location), ec);
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return Fail("does not exist");
    // Directories, pipes and devices stop here, before an open or read could block on them.
    if (!fs::is_regular_file(status)) return Fail("is not a regular file");
    const auto size = static_cast<int64_t>(fs::file_size(path, ec));
    if (ec) return Fail("cannot be read (" + ec.message() + ")");
    if (size > limits.maxBytes)
      return Fail("is " + std::to_string(size) + " bytes, over the cap of " + std::to_string(limits.maxBytes) + " bytes");
    // An explicit "file:" so that no part of the path reads as a protocol.
    url = "file:" + path.string();
    options.Set("protocol_whitelist", kFileProtocols);
  }
  const int rc = avio_open2(&source.inner, url.c_str(), AVIO_FLAG_READ, nullptr, options.get());
  if (rc < 0) return Fail("cannot be opened", rc);
  // Negative when a server does not tell the length. OpenSource then lets it through, and the cap
  // is enforced by the reader as bytes arrive.
  source.size = avio_size(source.inner);
  return OpenSource(limits);
}

bool VideoDecoder::OpenBytes(std::shared_ptr<const std::string> bytes, const std::string& name,
                             const VideoLimits& limits) {
  RouteLogOnce();
  Close();
  name_ = name;
  state_ = std::make_unique<State>();
  if (!bytes || bytes->empty()) return Fail("holds no bytes");
  MediaSource& source = state_->source();
  // Sharing ownership keeps the bytes alive for as long as the demuxer reads from them.
  source.bytes = std::move(bytes);
  source.size = static_cast<int64_t>(source.bytes->size());
  source.maxBytes = limits.maxBytes;
  return OpenSource(limits);
}

// Runs from the container to an opened decoder, with the cheap checks first. It expects state_
// with its source filled in; the members that describe the video are set only at the end, once
// nothing can fail.
bool VideoDecoder::OpenSource(const VideoLimits& limits) {
  State& s = *state_;
  if (s.source().size > limits.maxBytes)
    return Fail("is " + std::to_string(s.source().size) + " bytes, over the cap of " +
                std::to_string(limits.maxBytes) + " bytes");
  int rc = s.input.Open(name_);
  if (rc < 0) {
    // The flag is asked before the code, since FFmpeg may report the reader's refusal as some
    // other error.
    if (s.source().overCap) return Fail("is larger than the cap of " + std::to_string(limits.maxBytes) + " bytes");
    return Fail("is not a video this game plays (damaged, or not MP4, Matroska or AVI)", rc);
  }
  AVFormatContext* format = s.format();

  // The product is taken in 64 bits: 65536 x 65536 would overflow an int and could slip under the
  // cap.
  auto overPictureCap = [&](int w, int h) {
    return w > limits.picture.maxSide || h > limits.picture.maxSide ||
           static_cast<int64_t>(w) * h > limits.picture.maxPixels;
  };
  auto capText = [&](int w, int h) {
    return "is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, over the cap of " +
           std::to_string(limits.picture.maxSide) + " pixels a side and " + std::to_string(limits.picture.maxPixels) +
           " pixels";
  };
  // The header's sizes are checked before any frame is decoded.
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVCodecParameters* par = format->streams[i]->codecpar;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO && overPictureCap(par->width, par->height))
      return Fail(capText(par->width, par->height));
  }
  const std::string maxPixels = std::to_string(limits.picture.maxPixels);
  // Probing may decode frames, so the pixel cap has to hold there as well. FFmpeg expects one
  // dictionary for each stream.
  std::vector<AVDictionary*> probeOptions(format->nb_streams, nullptr);
  for (AVDictionary*& d : probeOptions) {
    av_dict_set(&d, "max_pixels", maxPixels.c_str(), 0);
    av_dict_set(&d, "threads", "1", 0);
  }
  rc = avformat_find_stream_info(format, probeOptions.empty() ? nullptr : probeOptions.data());
  // Freed before the result is looked at, so a failed probe leaks none of them.
  for (AVDictionary*& d : probeOptions) av_dict_free(&d);
  if (rc < 0) {
    if (s.source().overCap) return Fail("is larger than the cap of " + std::to_string(limits.maxBytes) + " bytes");
    return Fail("is damaged: its streams cannot be read", rc);
  }
  const AVCodec* decoder = nullptr;
  s.stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  // With a stream but no decoder there is no FFmpeg error to show, hence code 0.
  if (s.stream < 0 || !decoder) return Fail("has no video stream this game can decode", s.stream < 0 ? s.stream : 0);
  // Only the picture is played: sound and every other stream is skipped unread.
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (static_cast<int>(i) != s.stream) format->streams[i]->discard = AVDISCARD_ALL;
  AVStream* stream = format->streams[s.stream];
  const AVCodecParameters* par = stream->codecpar;
  if (par->width <= 0 || par->height <= 0) return Fail("does not say its frame size");
  // Checked again because probing can correct the sizes the header gave.
  if (overPictureCap(par->width, par->height)) return Fail(capText(par->width, par->height));

  s.codec.reset(avcodec_alloc_context3(decoder));
  if (!s.codec) return Fail("cannot be decoded: out of memory");
  rc = avcodec_parameters_to_context(s.codec.get(), par);
  if (rc < 0) return Fail("cannot be decoded", rc);
  AVCodecContext& c = *s.codec;
  c.thread_count = 1;  // decoding runs on the caller's thread only
  // Damage is an error, not a picture patched from its neighbours.
  c.err_recognition |= AV_EF_EXPLODE | AV_EF_BITSTREAM | AV_EF_BUFFER;
  c.flags &= ~AV_CODEC_FLAG_OUTPUT_CORRUPT;
  Dictionary codecOptions;
  codecOptions.Set("max_pixels", maxPixels);
  rc = avcodec_open2(&c, decoder, codecOptions.get());
  if (rc < 0) return Fail(std::string("cannot be decoded by ") + decoder->name, rc);

  s.packet.reset(av_packet_alloc());
  s.next.reset(av_frame_alloc());
  s.current.reset(av_frame_alloc());
  if (!s.packet || !s.next || !s.current) return Fail("cannot be decoded: out of memory");
  s.timeBase = stream->time_base;
  s.packetsDeclared = stream->nb_frames;
  width_ = par->width;
  height_ = par->height;
  // The average rate comes first. 30000/1001 gives about 29.97 frames a second and a step of about
  // 0.033 seconds.
  AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
  frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  if (frameRate_ > 0) s.frameStep = 1.0 / frameRate_;
  // The stream counts in its own time base (90000 ticks of 1/15000 are 6 seconds), the container
  // in units of AV_TIME_BASE.
  if (stream->duration > 0) duration_ = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  else if (format->duration > 0) duration_ = static_cast<double>(format->duration) / AV_TIME_BASE;
  return true;
}

// The next decoded frame into state->next: 0, AVERROR_EOF at the end, or an error.
int VideoDecoder::ReceiveNext() {
  // The decoder is asked for a frame first and fed only when it answers EAGAIN. One packet may
  // yield no frame or several, and a decoder that has just asked for input accepts the next
  // packet.
  State& s = *state_;
  for (;;) {
    int rc = avcodec_receive_frame(s.codec.get(), s.next.get());
    if (rc == 0) {
      if ((s.next->flags & AV_FRAME_FLAG_CORRUPT) || s.next->decode_error_flags != 0) return AVERROR_INVALIDDATA;
      return 0;
    }
    if (rc != AVERROR(EAGAIN)) return rc;
    if (s.flushed) return AVERROR_EOF;
    rc = av_read_frame(s.format(), s.packet.get());
    if (rc == AVERROR_EOF) {
      s.flushed = true;
      // With 100 packets declared and 80 read this is an error, and frames still inside the
      // decoder are not shown.
      if (s.packetsDeclared > 0 && s.packetsRead < s.packetsDeclared) return AVERROR_INVALIDDATA;  // cut short
      // An empty packet starts draining: the loop goes on receiving the held frames until the
      // decoder reports its end.
      rc = avcodec_send_packet(s.codec.get(), nullptr);
      if (rc < 0 && rc != AVERROR_EOF) return rc;
      continue;
    }
    if (rc < 0) return rc;
    if (s.packet->stream_index != s.stream) {
      av_packet_unref(s.packet.get());
      continue;
    }
    ++s.packetsRead;
    const bool corrupt = s.packet->flags & AV_PKT_FLAG_CORRUPT;
    rc = corrupt ? AVERROR_INVALIDDATA : avcodec_send_packet(s.codec.get(), s.packet.get());
    // Released on every path, before the result is checked, so neither a refused nor a corrupt
    // packet keeps its data.
    av_packet_unref(s.packet.get());
    if (rc < 0) return rc;
  }
}

// Catches up to `seconds` and converts only the latest frame due. With frames at 0, 0.04, 0.08 and
// 0.12, a first call with 0.1 takes three, shows 0.08 and leaves 0.12 waiting; repeating the call
// gives `waiting`.
VideoStatus VideoDecoder::Advance(double seconds) {
  if (!state_ || failed_) return VideoStatus::failed;
  State& s = *state_;
  bool took = false;
  for (;;) {
    if (!s.hasNext) {
      if (ended_) break;
      const int rc = ReceiveNext();
      if (rc == AVERROR_EOF) {
        ended_ = true;
        break;
      }
      if (rc < 0) {
        if (s.source().overCap) Fail("is larger than the cap of " + std::to_string(s.source().maxBytes) + " bytes");
        else Fail("is damaged: playback stopped after " + std::to_string(framesShown_) + " frames", rc);
        return VideoStatus::failed;
      }
      // The output buffer is sized from width_ and height_, so a frame of another size must not
      // reach the conversion.
      if (s.next->width != width_ || s.next->height != height_) {
        Fail("changes its frame size to " + std::to_string(s.next->width) + " x " + std::to_string(s.next->height) +
             "; playback stopped");
        return VideoStatus::failed;
      }
      const int64_t pts = s.next->best_effort_timestamp;
      if (pts == AV_NOPTS_VALUE) {
        // Without a timestamp the first frame gets 0 and a later one follows the last taken frame
        // by one step.
        s.nextTime = std::max(frameTime_, 0.0) + (frameTime_ < 0 ? 0 : s.frameStep);
      } else {
        if (s.firstPts == AV_NOPTS_VALUE) s.firstPts = pts;
        s.nextTime = static_cast<double>(pts - s.firstPts) * av_q2d(s.timeBase);
      }
      s.hasNext = true;
    }
    // Not due yet: the frame stays in `next` for a later call.
    if (s.nextTime > seconds) break;
    // Moving a reference does not release what the target held, so the old frame has to go first
    // or its buffers leak.
    av_frame_unref(s.current.get());
    av_frame_move_ref(s.current.get(), s.next.get());
    s.hasNext = false;
    frameTime_ = s.nextTime;
    took = true;
  }
  // When the last frames are taken in the call that finds the end, that call still returns
  // `frame`, and the next one `ended`.
  if (!took) return ended_ && !s.hasNext ? VideoStatus::ended : VideoStatus::waiting;

  const AVFrame& f = *s.current;
  // FFmpeg either reuses the old context or frees it and makes another, so ownership is released
  // to it first; otherwise it could be freed twice.
  s.sws.reset(sws_getCachedContext(s.sws.release(), f.width, f.height, static_cast<AVPixelFormat>(f.format), f.width,
                                   f.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!s.sws) {
    Fail("has a pixel format that cannot be converted");
    return VideoStatus::failed;
  }
  // The frame's own colour matrix and range (BT.601 unless it says BT.709).
  const int* matrix = sws_getCoefficients(f.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
  // The output has full range. Brightness is unchanged at 0, and 1 << 16 is 1.0 in fixed point for
  // contrast and saturation.
  sws_setColorspaceDetails(s.sws.get(), matrix, f.color_range == AVCOL_RANGE_JPEG, sws_getCoefficients(SWS_CS_DEFAULT),
                           1, 0, 1 << 16, 1 << 16);
  // Four bytes a pixel with no padding between rows: 1280 x 720 needs 3686400 bytes.
  rgba_.resize(static_cast<size_t>(width_) * height_ * 4);
  uint8_t* planes[1] = {rgba_.data()};
  const int strides[1] = {width_ * 4};
  if (sws_scale(s.sws.get(), f.data, f.linesize, 0, f.height, planes, strides) != f.height) {
    Fail("has a frame that cannot be converted");
    return VideoStatus::failed;
  }
  ++framesShown_;
  return VideoStatus::frame;
}

// Seeks to the start without reopening. A failed seek is logged and returns false but keeps the
// state, unlike Fail. The last picture stays in rgba_ until Advance converts another.
bool VideoDecoder::Rewind() {
  if (!state_ || failed_) return false;
  State& s = *state_;
  const int64_t start = s.firstPts != AV_NOPTS_VALUE ? s.firstPts : 0;
  int rc = av_seek_frame(s.format(), s.stream, start, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) {
    LogWarning("VideoDecoder: ", Quoted(name_), " cannot go back to its start (", ErrorText(rc), ")");
    return false;
  }
  // Drops frames from the old position and ends draining; a drained decoder would otherwise keep
  // reporting its end.
  avcodec_flush_buffers(s.codec.get());
  s.hasNext = false;
  s.flushed = false;
  // Counted afresh, so the check for a file cut short holds on each pass.
  s.packetsRead = 0;
  ended_ = false;
  return true;
}

}  // namespace eng
