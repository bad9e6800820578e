#pragma once
// A video file read back with FFmpeg: its size, how many frames it holds, how long it runs and
// how bright its last frame is.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdint>
#include <filesystem>
#include <memory>

namespace replaytest {

struct Decoded {
  int width = 0, height = 0, frames = 0;
  double seconds = 0;  // the last frame's time stamp plus one frame
  int64_t brightSum = 0;  // mean luma of the last frame, to tell a drawn picture from a blank one
};

// Decodes every frame of the file with FFmpeg.
inline Decoded Decode(const std::filesystem::path& path) {
  Decoded d;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return d;
  std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> closeFormat(&format, avformat_close_input);
  if (avformat_find_stream_info(format, nullptr) < 0) return d;
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return d;
  const AVStream* stream = format->streams[index];
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  AVCodecContext* codec = avcodec_alloc_context3(decoder);
  std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)> freeCodec(&codec, avcodec_free_context);
  avcodec_parameters_to_context(codec, stream->codecpar);
  if (avcodec_open2(codec, decoder, nullptr) != 0) return d;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  auto collect = [&] {
    while (avcodec_receive_frame(codec, frame) == 0) {
      ++d.frames;
      d.width = frame->width;
      d.height = frame->height;
      d.seconds = static_cast<double>(frame->best_effort_timestamp) * av_q2d(stream->time_base);
      d.brightSum = 0;
      for (int y = 0; y < frame->height; y += 8)
        for (int x = 0; x < frame->width; x += 8) d.brightSum += frame->data[0][y * frame->linesize[0] + x];
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == index && avcodec_send_packet(codec, packet) == 0) collect();
    av_packet_unref(packet);
  }
  avcodec_send_packet(codec, nullptr);
  collect();
  av_frame_free(&frame);
  av_packet_free(&packet);
  return d;
}

}  // namespace replaytest
