// The decoder plays clips made by the encoder by their timestamps, from memory, files and a local
// HTTP server; refuses every other kind of address and anything over the caps; and stops on
// damaged data without handing out a frame of it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoSound.h"
#include "tests/net/TestServer.h"
#include "tests/support/TempDir.h"
#include "tests/video/TestClip.h"

namespace {
namespace fs = std::filesystem;
using eng::VideoDecoder;
using eng::VideoStatus;
using testing_video::BarCentre;

// Encodes a short clip, plays it back through VideoDecoder and checks pictures, times, statuses
// and log lines. The fixture writes the clip to a temporary folder and keeps its bytes, so a test
// can open it by path, from memory or through a local server, or damage a copy.
// ExpectPlaysByTimestamps is the shared check for a healthy clip, and PlayOut drives a damaged one
// until it stops. With these numbers frames are 0.04 s apart, the last is due at 0.76 s and the
// clip lasts 0.8 s.
constexpr int kW = 96, kH = 64, kFps = 25, kFrames = 20;

// Red channel at (x, y) of the current frame: the bar is bright, the ground dark.
int RedAt(const VideoDecoder& d, int x, int y) { return d.rgba().at((static_cast<size_t>(y) * d.width() + x) * 4); }

// The test framework builds a new fixture for each test, so every test has its own folder and a
// newly encoded clip.
class Decoder : public ::testing::Test {
 protected:
  // EXPECT rather than ASSERT, because a fatal assertion returns from the function and cannot be
  // used in a constructor.
  Decoder() : dir_("video-dec") {
    clip_ = dir_.path() / "clip.mp4";
    EXPECT_TRUE(testing_video::WriteBarClip(clip_, kW, kH, kFps, kFrames));
    bytes_ = std::make_shared<const std::string>(testing_video::ReadBytes(clip_));
  }
  // Wraps altered data in the shared, read-only form that OpenBytes takes.
  std::shared_ptr<const std::string> Bytes(std::string b) { return std::make_shared<const std::string>(std::move(b)); }
  void Write(const fs::path& path, const std::string& b) { std::ofstream(path, std::ios::binary) << b; }

  testsupport::TempDir dir_;
  fs::path clip_;
  std::shared_ptr<const std::string> bytes_;
};

// Needs a decoder that was just opened, as it expects the first frame at time 0 and counts the
// frames shown. A fatal failure here leaves only this function; the calling test goes on.
void ExpectPlaysByTimestamps(VideoDecoder& d) {
  ASSERT_TRUE(d.isOpen());
  EXPECT_EQ(d.width(), kW);
  EXPECT_EQ(d.height(), kH);
  EXPECT_NEAR(d.frameRate(), kFps, 1e-6);
  EXPECT_NEAR(d.duration(), kFrames / double(kFps), 0.05);
  // The bar is 96 / 8 = 12 pixels wide, so its centre goes from x = 6 in the first frame to x = 90
  // in the last. Each point is bright in one of these frames and dark in the other.
  const int y = kH / 2, left = BarCentre(kW, 0, kFrames), right = BarCentre(kW, kFrames - 1, kFrames);

  ASSERT_EQ(d.Advance(0), VideoStatus::frame);
  EXPECT_DOUBLE_EQ(d.frameTime(), 0);
  ASSERT_EQ(d.rgba().size(), size_t(kW) * kH * 4);
  EXPECT_GT(RedAt(d, left, y), 200);
  EXPECT_LT(RedAt(d, right, y), 60);
  EXPECT_EQ(d.Advance(0.039), VideoStatus::waiting) << "the next frame is due at 0.04 s";
  // 0.5 s * 25 = 12.5, so frame 12, due at 0.48 s, is the latest one whose time has come.
  ASSERT_EQ(d.Advance(0.5), VideoStatus::frame);  // frames 1..11 decoded, only frame 12 converted
  EXPECT_NEAR(d.frameTime(), 12.0 / kFps, 1e-9);
  // The bar's left edge is at 84 * 12 / 19 = 53 in whole numbers, which puts its centre at x = 59.
  EXPECT_GT(RedAt(d, BarCentre(kW, 12, kFrames), y), 200);
  // A time far past the end still delivers the last frame, number 19; only the call after it
  // reports the end.
  ASSERT_EQ(d.Advance(60), VideoStatus::frame);
  EXPECT_NEAR(d.frameTime(), (kFrames - 1.0) / kFps, 1e-9);
  EXPECT_GT(RedAt(d, right, y), 200);
  EXPECT_LT(RedAt(d, left, y), 60);
  EXPECT_EQ(d.Advance(61), VideoStatus::ended);
  // Frames 0, 12 and 19. Skipped frames and the calls that returned waiting or ended do not count.
  EXPECT_EQ(d.framesShown(), 3);
  EXPECT_FALSE(d.rgba().empty()) << "the last frame stays once the video ended";
  // Looping starts again at the first frame.
  ASSERT_TRUE(d.Rewind());
  // Time 0 is accepted again although the last call was at 61 s, so Rewind must reset the clock as
  // well as the read position.
  ASSERT_EQ(d.Advance(0), VideoStatus::frame);
  EXPECT_DOUBLE_EQ(d.frameTime(), 0);
  EXPECT_GT(RedAt(d, left, y), 200);
}

TEST_F(Decoder, PlaysFromMemoryFilesAndHttpByTheFramesTimestamps) {
  {
    SCOPED_TRACE("bytes");
    VideoDecoder d;
    ASSERT_TRUE(d.OpenBytes(bytes_, "clip.mp4"));
    ExpectPlaysByTimestamps(d);
  }
  // A plain path and both spellings of a file address must lead to the same clip.
  for (const std::string& location : {clip_.string(), "file:" + clip_.string(), "file://" + clip_.string()}) {
    SCOPED_TRACE(location);
    VideoDecoder d;
    ASSERT_TRUE(d.Open(location));
    ExpectPlaysByTimestamps(d);
  }
  testing_net::TestServer server;
  // One request per connection, so the server closes each connection after its answer.
  server.server().set_keep_alive_max_count(1);
  const std::string body = *bytes_;
  // The handler holds its own copy of the clip's bytes, as it runs later on the server's side.
  server.server().Get("/clip.mp4", [body](const httplib::Request&, httplib::Response& r) {
    r.set_content(body, "video/mp4");
  });
  server.Start();
  SCOPED_TRACE("http");
  VideoDecoder d;
  ASSERT_TRUE(d.Open(server.Url("/clip.mp4")));
  ExpectPlaysByTimestamps(d);
}

TEST_F(Decoder, RefusesEveryOtherProtocolBeforeFfmpegSeesIt) {
  const std::string clip = clip_.string();
  // Besides other protocols the list holds a file address that names a host, web addresses without
  // a host, and a name with a line break in it.
  const char* refused[] = {
      "concat:a.mp4|b.mp4", "subfile,,start,0,end,0,,:/etc/hostname", "data:video/mp4;base64,AAAA",
      "ftp://127.0.0.1/clip.mp4", "pipe:0", "-", "tcp://127.0.0.1:9/", "rtmp://127.0.0.1/live", "crypto:clip.mp4",
      "file://otherhost/clip.mp4", "http://", "https:///clip.mp4", "clip.mp4\nfile:/etc/passwd", "",
  };
  for (const char* location : refused) {
    SCOPED_TRACE(location);
    // A new capture for each location, so a line logged for an earlier one cannot satisfy the
    // check.
    eng::LogCapture log;
    VideoDecoder d;
    // The static check and Open must agree, so callers can test an address without opening it.
    EXPECT_FALSE(VideoDecoder::IsAllowedLocation(location));
    EXPECT_FALSE(d.Open(location));
    EXPECT_TRUE(d.failed());
    EXPECT_TRUE(log.Contains("VideoDecoder: refused '")) << "refused before anything was opened";
  }
  // Devices and pipes are local paths, but not regular files.
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    // These paths get past the address check and are turned down for their file type. Reading
    // /dev/zero would never come to an end.
    eng::LogCapture log;
    VideoDecoder d;
    EXPECT_FALSE(d.Open(device));
    EXPECT_TRUE(log.Contains("is not a regular file")) << device;
  }
  // A local file whose name merely contains a comma or colon is still a file.
  const fs::path odd = dir_.path() / "promo,v2:final.mp4";
  fs::copy_file(clip_, odd);
  VideoDecoder d;
  EXPECT_TRUE(d.Open(odd.string()));
}

TEST_F(Decoder, APlaylistOrConcatScriptCannotMakeItReadOtherFiles) {
  // Text formats FFmpeg would follow into other files are not among the containers played.
  const std::string scripts[] = {
      "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nfile:" + clip_.string() + "\n#EXT-X-ENDLIST\n",
      "ffconcat version 1.0\nfile '" + clip_.string() + "'\n",
  };
  // Both scripts point at the real clip, which exists and plays, so a refusal cannot come from a
  // missing target.
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script.substr(0, 12));
    eng::LogCapture log;
    VideoDecoder fromBytes;
    // The same script is tried from memory and from disk, since the two ways of opening must both
    // refuse it.
    EXPECT_FALSE(fromBytes.OpenBytes(Bytes(script), "list.m3u8"));
    EXPECT_TRUE(log.Contains("is not a video this game plays"));
    const fs::path file = dir_.path() / "list.m3u8";
    Write(file, script);
    VideoDecoder fromFile;
    EXPECT_FALSE(fromFile.Open(file.string()));
  }
}

TEST_F(Decoder, RefusesFramesOverThePictureCapAndFilesOverTheByteCap) {
  {
    eng::LogCapture log;
    eng::VideoLimits limits;
    // Only the width is over this cap; one side too long is enough.
    limits.picture.maxSide = 80;  // the clip is 96 x 64
    VideoDecoder d;
    EXPECT_FALSE(d.OpenBytes(bytes_, "clip.mp4", limits));
    EXPECT_TRUE(log.Contains("'clip.mp4' is 96 x 64 pixels, over the cap of 80 pixels a side"));
    // Back to the defaults, so that the pixel count alone causes the next refusal.
    limits = {};
    // 6143, one pixel fewer than the clip has.
    limits.picture.maxPixels = 96 * 64 - 1;
    EXPECT_FALSE(d.Open(clip_.string(), limits));
    EXPECT_TRUE(log.Contains("is 96 x 64 pixels, over the cap"));
  }
  eng::VideoLimits tight;
  // One byte too few here and exactly enough below: the cap itself is still allowed.
  tight.maxBytes = static_cast<int64_t>(bytes_->size()) - 1;
  eng::VideoLimits exact;
  exact.maxBytes = static_cast<int64_t>(bytes_->size());
  {
    eng::LogCapture log;
    VideoDecoder d;
    EXPECT_FALSE(d.OpenBytes(bytes_, "clip.mp4", tight));
    EXPECT_FALSE(d.Open(clip_.string(), tight));
    // Once for the bytes and once for the file.
    EXPECT_EQ(log.Count("bytes, over the cap of " + std::to_string(tight.maxBytes) + " bytes"), 2);
    // The same decoder opens the clip after two refusals, so a failed open must not leave it
    // unusable.
    EXPECT_TRUE(d.Open(clip_.string(), exact));
  }
  // Over HTTP the size is known from the answer's length, or found while the body streams.
  testing_net::TestServer server;
  server.server().set_keep_alive_max_count(1);
  const std::string body = *bytes_;
  // set_content sends the length ahead of the body, so the size can be judged before the body is
  // read.
  server.server().Get("/clip.mp4", [body](const httplib::Request&, httplib::Response& r) {
    r.set_content(body, "video/mp4");
  });
  server.server().Get("/chunked.mp4", [body](const httplib::Request&, httplib::Response& r) {
    // A chunked answer states no length. Each call sends at most 4096 bytes from the offset
    // reached so far, and done() ends the body.
    r.set_chunked_content_provider("video/mp4", [body](size_t offset, httplib::DataSink& sink) {
      if (offset < body.size()) sink.write(body.data() + offset, std::min<size_t>(4096, body.size() - offset));
      else sink.done();
      return true;
    });
  });
  server.Start();
  for (const char* path : {"/clip.mp4", "/chunked.mp4"}) {
    SCOPED_TRACE(path);
    eng::LogCapture log;
    VideoDecoder d;
    // Either outcome is accepted here, because without a stated length the excess may only show
    // while playing.
    bool played = d.Open(server.Url(path), tight);
    // Keeps reading for as long as frames come; any other status ends the loop.
    while (played && d.Advance(60) == VideoStatus::frame) {}
    EXPECT_TRUE(d.failed());
    // The wording depends on whether the size was known beforehand or the limit was met during
    // reading.
    EXPECT_TRUE(log.Contains("over the cap of " + std::to_string(tight.maxBytes) + " bytes") ||
                log.Contains("larger than the cap of " + std::to_string(tight.maxBytes) + " bytes"));
  }
}

// Plays to the end; the status it stopped with.
VideoStatus PlayOut(VideoDecoder& d) {
  VideoStatus last = VideoStatus::failed;
  // Steps one frame time per call, from 0 to 42 / 25 = 1.68 s, about twice the clip's length. The
  // bound keeps a decoder that only ever waits from hanging the test; its status is then returned
  // and fails the caller's check.
  for (int i = 0; i <= 2 * kFrames + 2; ++i) {
    last = d.Advance(i / double(kFps));
    if (last == VideoStatus::failed || last == VideoStatus::ended) break;
  }
  return last;
}

TEST_F(Decoder, DamagedDataStopsPlaybackAndShowsNothing) {
  // A fixed seed gives the same garbage on every run. The calls share one generator, so reordering
  // them changes the data of each case.
  std::mt19937 random(7);
  auto garbage = [&](size_t n) {
    std::string g(n, '\0');
    for (char& c : g) c = static_cast<char>(random());
    return g;
  };
  std::string cutInHalf = bytes_->substr(0, bytes_->size() / 2);
  // Damage late in the file, after frames that play.
  std::string scribbled = *bytes_;
  // Overwrites 300 bytes from eight tenths of the way in, leaving the start of the file as it was.
  scribbled.replace(scribbled.size() * 8 / 10, 300, garbage(300));
  const std::string cutLate = bytes_->substr(0, bytes_->size() * 9 / 10);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"garbage", garbage(20000)},
      {"empty", ""},
      {"cut in half", cutInHalf},
      {"header only", bytes_->substr(0, 600)},
      {"scribbled near the end", scribbled},
      {"cut near the end", cutLate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture log;
    VideoDecoder d;
    // Damage may be noticed on opening or only while playing. Both are fine, as long as the
    // decoder ends up failed.
    const bool opened = d.OpenBytes(Bytes(c.bytes), "promo.mp4");
    if (opened) {
      EXPECT_EQ(PlayOut(d), VideoStatus::failed) << "damage is never played to a normal end";
    }
    EXPECT_TRUE(d.failed());
    EXPECT_TRUE(d.rgba().empty()) << "nothing of a damaged video stays on show";
    // Failure is final: neither a later time nor a rewind brings playback back.
    EXPECT_EQ(d.Advance(100), VideoStatus::failed);
    EXPECT_FALSE(d.Rewind());
    EXPECT_TRUE(log.Contains("VideoDecoder: 'promo.mp4' ")) << "one line says why";
  }
}

}  // namespace

namespace {

// Root mean square of the samples, and the tone's frequency from its upward zero crossings.
struct Loudness {
  // In sample units, so a full sine of amplitude 8000 gives 8000 / sqrt(2), about 5657.
  double rms = 0;
  double hz = 0;
};
// Reads only the first channel of the interleaved samples, which suffices because the test tone is
// the same on every channel. The sound must not be empty, as the crossings are divided by its
// length.
Loudness Measure(const eng::VideoSound& s) {
  Loudness l;
  double sum = 0;
  int crossings = 0;
  const size_t frames = s.samples.size() / static_cast<size_t>(s.channels);
  for (size_t i = 0; i < frames; ++i) {
    const double v = s.samples[i * s.channels];
    sum += v * v;
    // A sine rises through zero once per cycle, so 440 Hz over 0.8 s gives about 352 crossings.
    if (i > 0 && s.samples[(i - 1) * s.channels] < 0 && v >= 0) ++crossings;
  }
  l.rms = frames ? std::sqrt(sum / static_cast<double>(frames)) : 0;
  l.hz = crossings / s.seconds();
  return l;
}

TEST_F(Decoder, ASoundTrackDecodesForTheGamesAudioAndThePicturesPlayBesideIt) {
  // Stereo and mono at different rates, to show that the track's own format is kept and not
  // converted to a fixed one.
  struct Case {
    int rate, channels;
  } cases[] = {{44100, 2}, {22050, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    eng::VideoEncoderSettings settings;
    settings.soundRate = c.rate;
    settings.soundChannels = c.channels;
    const fs::path file = dir_.path() / "sound.mp4";
    ASSERT_TRUE(testing_video::WriteBarClip(file, kW, kH, kFps, kFrames, settings));
    const auto bytes = Bytes(testing_video::ReadBytes(file));
    const auto sound = eng::DecodeVideoSound(bytes, "sound.mp4");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->sampleRate, c.rate);
    EXPECT_EQ(sound->channels, c.channels);
    EXPECT_NEAR(sound->seconds(), kFrames / double(kFps), 0.06);
    const Loudness l = Measure(*sound);
    EXPECT_NEAR(l.rms, 8000 / std::sqrt(2.0), 800) << "the tone, not silence or noise";
    EXPECT_NEAR(l.hz, 440, 15);
    VideoDecoder d;
    // The same bytes go to the picture decoder, which must keep its timing with a sound track in
    // the file.
    ASSERT_TRUE(d.OpenBytes(bytes, "sound.mp4"));
    ExpectPlaysByTimestamps(d);
  }
  // A silent video has no sound to play, and that is no fault.
  eng::LogCapture log;
  EXPECT_FALSE(eng::DecodeVideoSound(bytes_, "clip.mp4"));
  // Separates a missing track from a failure: both return nothing, but only a failure logs a line.
  EXPECT_FALSE(log.Contains("VideoSound"));
  // A sound track longer than allowed is not decoded whole.
  eng::VideoEncoderSettings settings;
  // The track is as long as the pictures, 0.8 s, and so exceeds the 0.5 s allowed below.
  settings.soundRate = 8000;
  settings.soundChannels = 1;
  ASSERT_TRUE(testing_video::WriteBarClip(dir_.path() / "long.mp4", kW, kH, kFps, kFrames, settings));
  EXPECT_FALSE(eng::DecodeVideoSound(Bytes(testing_video::ReadBytes(dir_.path() / "long.mp4")), "long.mp4", {}, 0.5));
  EXPECT_TRUE(log.Contains("VideoSound: 'long.mp4' has a sound track longer than 0.5 s"));
  EXPECT_FALSE(eng::DecodeVideoSound(Bytes("not a video"), "junk.mp4"));
  EXPECT_TRUE(log.Contains("VideoSound: 'junk.mp4' is not a video this game plays"));
}

}  // namespace
