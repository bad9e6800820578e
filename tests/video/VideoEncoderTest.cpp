// The encoder's files read back by FFmpeg itself: codec, size, every frame, and the picture of
// the first and last frame; failures leave no file under the target name.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/video/VideoEncoder.h"
#include "tests/support/ReadBackVideo.h"
#include "tests/support/TempDir.h"
#include "tests/video/TestClip.h"

namespace {
namespace fs = std::filesystem;
using testing_video::BarCentre;
using testing_video::BarFrame;
using testing_video::WriteBarClip;

// Writes clips with VideoEncoder and reads them back with FFmpeg, so a mistake shared by the
// engine's encoder and decoder cannot hide. ProbeFile gathers codec, size, frame count and
// brightness planes into a Probe, and LumaAt looks up single pixels in it. The tests compare these
// with where BarFrame drew the bar. FilesIn lists the folder, to show which files a finished,
// failed or abandoned export leaves behind.
struct Probe {
  std::string codec;
  int width = 0;
  int height = 0;
  int frames = 0;
  std::vector<std::vector<uint8_t>> luma;  // the Y plane of each frame, rows packed
};

// Decodes the whole file with plain FFmpeg calls (independent of the engine's decoder).
Probe ProbeFile(const fs::path& path) {
  Probe p;
  // The first callback takes the facts of the stream, the second runs for each decoded frame.
  testsupport::ReadBackVideo(
      path,
      [&](const AVStream& stream) {
        p.codec = avcodec_get_name(stream.codecpar->codec_id);
        p.width = stream.codecpar->width;
        p.height = stream.codecpar->height;
      },
      [&](const AVFrame& frame, const AVStream&) {
        ++p.frames;
        std::vector<uint8_t> y(static_cast<size_t>(frame.width) * frame.height);
        // Copied row by row, because FFmpeg may pad rows so that linesize is larger than the
        // width.
        for (int r = 0; r < frame.height; ++r)
          std::copy_n(frame.data[0] + static_cast<ptrdiff_t>(r) * frame.linesize[0], frame.width,
                      y.begin() + static_cast<ptrdiff_t>(r) * frame.width);
        p.luma.push_back(std::move(y));
      });
  return p;
}

// Frames are packed by their own width but indexed by the stream's, so the two must match. The
// at() calls throw on a frame or pixel outside the data.
int LumaAt(const Probe& p, int frame, int x, int y) {
  return p.luma.at(static_cast<size_t>(frame)).at(static_cast<size_t>(y) * p.width + x);
}

// Names only, temporaries included, so a leftover of any name is counted.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
  return out;
}

TEST(VideoEncoder, ClipsReadBackFrameByFrameInEitherCodec) {
  testsupport::TempDir dir("video-enc");
  struct Case {
    const char* name;
    int width, height;
    bool forceMpeg4;
    const char* codec;
    int encodedWidth, encodedHeight;
  } cases[] = {
      {"h264.mp4", 96, 64, false, "h264", 96, 64},
      {"mpeg4.mp4", 96, 64, true, "mpeg4", 96, 64},
      {"odd.mp4", 97, 65, false, "h264", 96, 64},  // the encoders need even sizes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Default settings are expected to give H.264; forceMpeg4 selects the other codec.
    eng::VideoEncoderSettings settings;
    settings.forceMpeg4 = c.forceMpeg4;
    const fs::path file = dir.path() / c.name;
    ASSERT_TRUE(WriteBarClip(file, c.width, c.height, 25, 20, settings));
    const Probe p = ProbeFile(file);
    EXPECT_EQ(p.codec, c.codec);
    EXPECT_EQ(p.width, c.encodedWidth);
    EXPECT_EQ(p.height, c.encodedHeight);
    ASSERT_EQ(p.frames, 20);
    // The bright bar is where each frame drew it: left at first, right at the end.
    const int y = c.encodedHeight / 2;
    // Uses the width as drawn, not as encoded. For the 97 pixel clip the last centre is 85 + 6 =
    // 91, still inside the 96 pixels kept.
    const int first = BarCentre(c.width, 0, 20), last = BarCentre(c.width, 19, 20);
    // By the usual brightness weights the bar comes to about 208 of 255 and the ground to 50 at
    // most. The limits of 150 and 90 leave room for compression loss and range scaling.
    EXPECT_GT(LumaAt(p, 0, first, y), 150);
    EXPECT_LT(LumaAt(p, 0, last, y), 90);
    EXPECT_GT(LumaAt(p, 19, last, y), 150);
    EXPECT_LT(LumaAt(p, 19, first, y), 90);
  }
  // Only the finished files: no temporary is left beside them.
  EXPECT_EQ(FilesIn(dir.path()).size(), 3u);
}

TEST(VideoEncoder, TakesFramesWithPaddedRowsAsTheScreenshotSurfaceHasThem) {
  testsupport::TempDir dir("video-enc");
  // 256 bytes of pixels and 32 of padding make 288 bytes a row.
  const int w = 64, h = 48, pitch = w * 4 + 32;
  eng::VideoEncoder encoder;
  ASSERT_TRUE(encoder.Open(dir.path() / "pitch.mp4", w, h, 30));
  for (int i = 0; i < 6; ++i) {
    const std::vector<uint8_t> packed = BarFrame(w, h, i, 6);
    // The padding is a middle grey. An encoder that ignored the pitch would take it for picture
    // and slip by 8 more pixels on each row.
    std::vector<uint8_t> padded(static_cast<size_t>(pitch) * h, 0x77);
    for (int r = 0; r < h; ++r)
      std::copy_n(packed.begin() + static_cast<ptrdiff_t>(r) * w * 4, w * 4, padded.begin() + static_cast<ptrdiff_t>(r) * pitch);
    ASSERT_TRUE(encoder.AddFrame(padded.data(), pitch));
  }
  ASSERT_TRUE(encoder.Finish());
  // The count must still be readable after Finish.
  EXPECT_EQ(encoder.framesWritten(), 6);
  const Probe p = ProbeFile(dir.path() / "pitch.mp4");
  ASSERT_EQ(p.frames, 6);
  // In the last frame the bar is centred on x = 56 + 4 = 60, near the right edge, where slipped
  // rows would show.
  EXPECT_GT(LumaAt(p, 5, BarCentre(w, 5, 6), h / 2), 150);
}

TEST(VideoEncoder, FailuresLogALineAndLeaveNoFileUnderTheTargetName) {
  testsupport::TempDir dir("video-enc");
  eng::LogCapture log;
  // One encoder goes through all the failures, so each refused Open must leave it closed and ready
  // for the next try.
  eng::VideoEncoder encoder;
  EXPECT_FALSE(encoder.Open(dir.path() / "missing-folder" / "a.mp4", 64, 48, 30));
  EXPECT_TRUE(log.Contains("VideoEncoder: cannot create the file"));
  // A width of zero, then a frame rate of zero.
  EXPECT_FALSE(encoder.Open(dir.path() / "b.mp4", 0, 48, 30));
  EXPECT_FALSE(encoder.Open(dir.path() / "b.mp4", 64, 48, 0));
  EXPECT_FALSE(encoder.isOpen());
  const uint8_t pixel[4] = {};
  EXPECT_FALSE(encoder.AddFrame(pixel));
  EXPECT_TRUE(log.Contains("VideoEncoder: a frame was added with no video open"));
  eng::VideoEncoderSettings surround;
  // The rate is within range, so the six channels alone cause the refusal.
  surround.soundRate = 48000;
  surround.soundChannels = 6;
  EXPECT_FALSE(encoder.Open(dir.path() / "c.mp4", 64, 48, 30, surround));
  EXPECT_TRUE(log.Contains("a sound track of 48000 Hz and 6 channels is not 8000..96000 Hz, 1 or 2 channels"));
  // Finishing a video without frames makes no file; a video without a sound track takes no sound.
  ASSERT_TRUE(encoder.Open(dir.path() / "empty.mp4", 64, 48, 30));
  const int16_t sample[2] = {};
  // The refused sound leaves the video open, so the Finish below fails for want of frames and not
  // for want of a video.
  EXPECT_FALSE(encoder.AddSound(sample, 1));
  EXPECT_TRUE(log.Contains("VideoEncoder: sound was added with no sound track open"));
  EXPECT_FALSE(encoder.Finish());
  EXPECT_TRUE(log.Contains("VideoEncoder: no frame was added for"));
  // Covers every attempt above, and temporaries as well as target names.
  EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST(VideoEncoder, AnUnfinishedVideoLeavesTheOldFileWhole) {
  testsupport::TempDir dir("video-enc");
  const fs::path target = dir.path() / "run.mp4";
  { std::ofstream(target) << "the previous export"; }
  {
    eng::VideoEncoder encoder;
    ASSERT_TRUE(encoder.Open(target, 64, 48, 30));
    const std::vector<uint8_t> rgba = BarFrame(64, 48, 0, 1);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(encoder.AddFrame(rgba.data()));
    // The old export and the temporary. The target stays untouched while frames are being added.
    EXPECT_EQ(FilesIn(dir.path()).size(), 2u) << "frames go to a temporary beside the target";
  }  // destroyed without Finish
  // The destructor must drop the temporary without moving it over the target.
  EXPECT_EQ(testing_video::ReadBytes(target), "the previous export");
  EXPECT_EQ(FilesIn(dir.path()).size(), 1u);
  // A finished one replaces it.
  ASSERT_TRUE(WriteBarClip(target, 64, 48, 30, 3));
  // Three readable frames prove that the old text is gone, and the count below that the temporary
  // went with it.
  EXPECT_EQ(ProbeFile(target).frames, 3);
  EXPECT_EQ(FilesIn(dir.path()).size(), 1u);
}

}  // namespace
