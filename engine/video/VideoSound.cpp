/*
 * Decodes the sound track of a video held in memory into one interleaved 16-bit buffer within a
 * single call. The main loop feeds the chosen track's packets to the decoder, drain takes out and
 * checks the frames, and convert turns them into PCM and appends them to the result. At the end
 * the decoder is flushed first and the resampler second, since the decoder's last frames still
 * pass through the resampler. A failure on the way gives up the whole result, so the caller never
 * gets half a track.
 */
#include "engine/video/VideoSound.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/video/Ffmpeg.h"
#include "engine/video/MediaInput.h"

namespace eng {
using namespace ffmpeg;

namespace {

// swr_free takes the address of the pointer, here that of the local copy.
struct SwrDeleter {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;

// Returns nullopt so that DecodeVideoSound can return the call directly; convert uses it only for
// its log line.
std::optional<VideoSound> Refuse(const std::string& name, const std::string& why, int code = 0) {
  if (code != 0)
    LogWarning("VideoSound: '", name, "' ", why, " (", ErrorText(code), ")");
  else
    LogWarning("VideoSound: '", name, "' ", why);
  return std::nullopt;
}

}  // namespace

std::optional<VideoSound> DecodeVideoSound(std::shared_ptr<const std::string> bytes, const std::string& name,
                                           const VideoLimits& limits, double maxSeconds) {
  RouteLogOnce();
  if (!bytes || bytes->empty()) return Refuse(name, "holds no bytes");
  if (static_cast<int64_t>(bytes->size()) > limits.maxBytes)
    return Refuse(name, "is " + std::to_string(bytes->size()) + " bytes, over the cap of " +
                            std::to_string(limits.maxBytes) + " bytes");
  MediaInput input;
  input.source.bytes = std::move(bytes);
  // `bytes` has been moved from and is null by now, so the size is read through the new owner.
  input.source.size = static_cast<int64_t>(input.source.bytes->size());
  input.source.maxBytes = limits.maxBytes;
  int rc = input.Open(name);
  if (rc < 0) return Refuse(name, "is not a video this game plays", rc);
  AVFormatContext* format = input.format();
  // The containers played say their tracks in the header; no frame is decoded to find them.
  const AVCodec* decoder = nullptr;
  const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  // Having no sound is a normal case and is kept apart from a track without a decoder, which is
  // logged below.
  if (stream == AVERROR_STREAM_NOT_FOUND) return std::nullopt;  // a silent video
  if (stream < 0 || !decoder) return Refuse(name, "has a sound track this game cannot decode", stream < 0 ? stream : 0);
  // Lets the demuxer skip the pictures' packets; the loop below still checks the stream index.
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;

  CodecContextPtr codec(avcodec_alloc_context3(decoder));
  if (!codec) return Refuse(name, "cannot be decoded: out of memory");
  rc = avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar);
  if (rc < 0) return Refuse(name, "has a sound track that cannot be decoded", rc);
  codec->thread_count = 1;
  // Makes the decoder report damage it detects instead of covering it up. Has to be set before the
  // codec is opened.
  codec->err_recognition |= AV_EF_EXPLODE | AV_EF_BITSTREAM | AV_EF_BUFFER;
  rc = avcodec_open2(codec.get(), decoder, nullptr);
  if (rc < 0) return Refuse(name, std::string("has a sound track ") + decoder->name + " cannot decode", rc);

  PacketPtr packet(av_packet_alloc());
  FramePtr frame(av_frame_alloc());
  if (!packet || !frame) return Refuse(name, "cannot be decoded: out of memory");
  VideoSound sound;
  SwrPtr resampler;
  std::vector<int16_t> chunk;
  // Every decoded frame to 16-bit PCM at its own rate; false with a log line on failure.
  auto convert = [&](const AVFrame* f) -> bool {
    // Set up from the first decoded frame, not from the header, because the two can differ: an
    // HE-AAC track may declare 24000 Hz and decode to 48000 Hz. A null frame never gets here, as
    // the flush is made only when a resampler exists.
    if (!resampler) {
      sound.sampleRate = f->sample_rate;
      sound.channels = f->ch_layout.nb_channels == 1 ? 1 : 2;
      if (sound.sampleRate < 1000 || sound.sampleRate > 192000 || f->ch_layout.nb_channels < 1) {
        Refuse(name, "has a sound track of " + std::to_string(sound.sampleRate) + " Hz and " +
                         std::to_string(f->ch_layout.nb_channels) + " channels, which this game cannot play");
        return false;
      }
      AVChannelLayout out{}, in{};
      av_channel_layout_default(&out, sound.channels);
      int made = av_channel_layout_copy(&in, &f->ch_layout);
      SwrContext* raw = nullptr;
      if (made >= 0)
        made = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, sound.sampleRate, &in,
                                   static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
      av_channel_layout_uninit(&in);
      av_channel_layout_uninit(&out);
      // Owned before the result is checked, so that a failed setup is freed as well.
      resampler.reset(raw);
      if (made < 0 || (rc = swr_init(resampler.get())) < 0) {
        Refuse(name, "has a sound track that cannot be converted", made < 0 ? made : rc);
        return false;
      }
    } else if (f && f->sample_rate != sound.sampleRate) {
      Refuse(name, "changes its sound's sample rate");
      return false;
    }
    // An upper bound that includes samples held back earlier. Only the `got` frames really written
    // are appended: 1024 stereo frames add 2048 values, whatever the room was.
    const int room = swr_get_out_samples(resampler.get(), f ? f->nb_samples : 0);
    if (room <= 0) return true;
    chunk.resize(static_cast<size_t>(room) * sound.channels);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(chunk.data())};
    // A null input asks the resampler for what it still holds.
    const int got = swr_convert(resampler.get(), out, room, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                                f ? f->nb_samples : 0);
    if (got < 0) {
      Refuse(name, "has a sound track that cannot be converted", got);
      return false;
    }
    sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(got) * sound.channels);
    // Checked after each frame, so the buffer outgrows the limit by one converted frame at most.
    // 600 s of 48000 Hz stereo are 57.6 million values, about 115 MB.
    if (sound.seconds() > maxSeconds) {
      char limit[32];
      std::snprintf(limit, sizeof limit, "%g", maxSeconds);
      Refuse(name, std::string("has a sound track longer than ") + limit + " s");
      return false;
    }
    return true;
  };
  // Returns 0 when the decoder wants more input or is finished, a negative FFmpeg error for
  // damage, and 1 when convert failed and has already logged; FFmpeg's errors are negative, so 1
  // cannot be mistaken for one.
  auto drain = [&]() -> int {
    for (;;) {
      const int r = avcodec_receive_frame(codec.get(), frame.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 0;
      if (r < 0) return r;
      if (frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT)) return AVERROR_INVALIDDATA;
      const bool ok = convert(frame.get());
      av_frame_unref(frame.get());
      if (!ok) return 1;
    }
  };
  for (;;) {
    rc = av_read_frame(format, packet.get());
    if (rc == AVERROR_EOF) break;
    if (rc < 0) return Refuse(name, "has a damaged sound track", rc);
    if (packet->stream_index != stream) {
      av_packet_unref(packet.get());
      continue;
    }
    const bool corrupt = packet->flags & AV_PKT_FLAG_CORRUPT;
    // Packets marked corrupt never reach the decoder. Draining after each packet leaves it ready
    // to accept the next one.
    rc = corrupt ? AVERROR_INVALIDDATA : avcodec_send_packet(codec.get(), packet.get());
    av_packet_unref(packet.get());
    if (rc >= 0) rc = drain();
    if (rc == 1) return std::nullopt;  // logged by convert
    if (rc < 0) return Refuse(name, "has a damaged sound track", rc);
  }
  // A null packet makes the decoder give out the frames it has delayed; without it the end of the
  // sound could be lost.
  avcodec_send_packet(codec.get(), nullptr);
  rc = drain();
  if (rc == 1) return std::nullopt;
  if (rc < 0) return Refuse(name, "has a damaged sound track", rc);
  if (resampler && !convert(nullptr)) return std::nullopt;  // what the resampler still holds
  // Reached when the track exists but gave no samples, which is logged, unlike a video with no
  // track.
  if (sound.samples.empty()) return Refuse(name, "has an empty sound track");
  return sound;
}

}  // namespace eng
