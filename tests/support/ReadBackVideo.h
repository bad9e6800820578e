#pragma once
// A video file read back with plain FFmpeg calls, independent of the engine's decoder: the tests'
// check of what the encoder and the exports wrote.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <functional>
#include <memory>

namespace testsupport {

// Opens `path`, hands its best video stream to `onStream`, then every decoded frame of it, in order,
// to `onFrame`. False when the file or its video stream cannot be opened.
inline bool ReadBackVideo(const std::filesystem::path& path, const std::function<void(const AVStream&)>& onStream,
                          const std::function<void(const AVFrame&, const AVStream&)>& onFrame) {
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
  std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> closeFormat(&format, avformat_close_input);
  if (avformat_find_stream_info(format, nullptr) < 0) return false;
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return false;
  const AVStream& stream = *format->streams[index];
  onStream(stream);
  const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
  AVCodecContext* codec = avcodec_alloc_context3(decoder);
  std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)> freeCodec(&codec, avcodec_free_context);
  avcodec_parameters_to_context(codec, stream.codecpar);
  if (avcodec_open2(codec, decoder, nullptr) != 0) return false;
  AVPacket* packet = av_packet_alloc();
  std::unique_ptr<AVPacket*, void (*)(AVPacket**)> freePacket(&packet, av_packet_free);
  AVFrame* frame = av_frame_alloc();
  std::unique_ptr<AVFrame*, void (*)(AVFrame**)> freeFrame(&frame, av_frame_free);
  auto collect = [&] {
    while (avcodec_receive_frame(codec, frame) == 0) {
      onFrame(*frame, stream);
      av_frame_unref(frame);
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == index && avcodec_send_packet(codec, packet) == 0) collect();
    av_packet_unref(packet);
  }
  avcodec_send_packet(codec, nullptr);
  collect();
  return true;
}

}  // namespace testsupport
