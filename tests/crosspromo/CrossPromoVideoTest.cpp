// The video promotion end to end against a local promotion server, on the start scene's own
// promotion canvas: the video made here by the encoder is downloaded under the server's base,
// played frame by frame into the layout's picture and looped; a damaged, missing, refused or
// oversized video leaves the picture empty with its log line and the local copies whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "content/crosspromo/CrossPromoPrefab.h"
#include "crosspromo/CrossPromoCanvas.h"
#include "crosspromo/CrossPromoManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolder.h"
#include "engine/net/HttpSettings.h"
#include "engine/render/RenderDevice.h"
#include "tests/crosspromo/PromoServer.h"
#include "tests/support/TempDir.h"
#include "tests/video/TestClip.h"

namespace {
using namespace sh;
using testing_promo::Fault;
using testing_video::BarCentre;

constexpr int kW = 160, kH = 90, kFps = 25, kFrames = 25;  // one second
const char* kVideoPath = "/promo/videos/racer.mp4";

// Builds a video promotion around the given address. Show rate 0 makes every replication show it,
// and close delay 0 lets a test press the close button at once. The address is pasted in
// unescaped, so it must not contain XML markup.
std::string AppDocument(const std::string& video) {
  return "<CrossPromoApp><bundleID>com.stickmanhurtle.game</bundleID><targetAppBundleID>com.maker.racer"
         "</targetAppBundleID><iconLocalPath>icons/app.png</iconLocalPath><name>Racer</name>"
         "<developer>by QuillmarkStudio</developer><description/><showRate>0</showRate>"
         "<crossPromoType>video</crossPromoType><crossPromoOrientation>horizontal</crossPromoOrientation>"
         "<closeDelay>0</closeDelay><crossPromoAttributes>"
         "<CrossPromoAttribute><name>video</name><value>" + video + "</value></CrossPromoAttribute>"
         "<CrossPromoAttribute><name>videoOrientation</name><value>horizontal</value></CrossPromoAttribute>"
         "<CrossPromoAttribute><name>videoSize</name><value>160x90</value></CrossPromoAttribute>"
         "</crossPromoAttributes></CrossPromoApp>";
}

// Red channel of a picture's pixel: the bar is bright, the ground dark.
int RedAt(const eng::Texture& t, int x, int y) {
  const SDL_Surface* s = t.surface();
  // Rows are pitch bytes apart, which can be more than width * 4, and red is the first of a
  // pixel's four bytes. The point must lie inside the picture.
  return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4];
}

// Builds the promotion objects under a start scene and serves them a video made on the spot.
// Promote runs one promotion until the player has finished preparing; the tests then step the
// engine themselves and look at the player, its picture and its sound.
class VideoPromo : public ::testing::Test {
 protected:
  VideoPromo() : engine_(testsupport::FreshDataDirConfig("crosspromo-video")), dir_("crosspromo-video") {
    testing_promo::UsePromotionServer(server_.Url("/promo/"), "com.stickmanhurtle.game", 2);

    EXPECT_TRUE(testing_video::WriteBarClip(dir_.path() / "racer.mp4", kW, kH, kFps, kFrames));
    // The bytes are kept as well as served, so that tests can cut them short or set limits from
    // their size.
    clip_ = testing_video::ReadBytes(dir_.path() / "racer.mp4");
    server_.Serve("/promo/cross-promo-manager.xml",
                  "<CrossPromoFtpManager><appsLinks><FtpAppLink><appBundleID>com.stickmanhurtle.game</appBundleID>"
                  "<fullDirectory>" + server_.Url("/promo/apps/hurtle.xml") +
                  "</fullDirectory></FtpAppLink></appsLinks></CrossPromoFtpManager>");
    server_.Serve("/promo/apps/hurtle.xml", AppDocument("videos/racer.mp4"));
    server_.Serve("/promo/icons/app.png", testing_promo::SolidPng(64, 64, 255, 200, 0));
    server_.Serve(kVideoPath, clip_);

    auto objects = content::crosspromo::BuildCrossPromo(eng::CreateObject("Start Scene"));
    canvas_ = objects.canvas;
    manager_ = objects.manager;
    // Has to be off before the next line activates the manager, so that the only replications are
    // those started by Promote.
    manager_->automaticStart = false;
    manager_->gameObject().SetActive(true);
    // Nothing here looks at the screen: frames update without drawing.
    if (eng::RenderDevice* device = eng::RenderDevice::Get()) device->SetDrawing(false);
  }
  ~VideoPromo() override {
    // Both are static and would carry over into the next test.
    eng::Http::SetSettings(eng::HttpSettings{});
    CrossPromoManager::showRateLeft = 0;
  }

  CrossPromoVideoTarget& Target() { return canvas_->horizontalVideoTarget; }
  CrossPromoVideoPlayer& Player() { return *Target().videoPlayer; }
  eng::ui::Image& Picture() { return *Player().targetImage; }
  // An enabled image without a sprite, or a sprite on a disabled image, does not count as a
  // picture.
  bool ShowsPicture() { return Picture().enabled() && Picture().sprite; }

  // Frames, in real time as the requests are real, until `done` holds.
  bool RunUntil(const std::function<bool()>& done, double seconds = 15) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      engine_.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks once more after the loop, so a condition that came true in the very last frame still
    // counts.
    return done();
  }
  // One replication, then until the video's download and playback have come to rest (or play).
  void Promote() {
    Target().notificationRoot->SetActive(false);  // as the close button leaves it
    manager_->RunCrossPromo();
    // The replication has to end first: until the canvas has launched the video the player is not
    // preparing either, and the second wait alone would end too soon.
    ASSERT_TRUE(RunUntil([&] { return !manager_->replicating() && !manager_->loadingIcon(); }));
    ASSERT_TRUE(RunUntil([&] { return !Player().isPreparing(); }));
  }
  static std::string Local(const char* name) {
    auto text = eng::Files::ReadAll(eng::DataFolder::File(name));
    return text ? *text : std::string();
  }

  // The engine is declared first, so it outlives the server and the temporary folder.
  eng::Engine engine_;
  testsupport::TempDir dir_;
  testing_promo::PromoServer server_;
  std::string clip_;
  CrossPromoCanvas* canvas_ = nullptr;
  CrossPromoManager* manager_ = nullptr;
};

TEST_F(VideoPromo, PlaysItsFramesInTimeIntoThePictureAndLoops) {
  eng::LogCapture log;
  Promote();
  ASSERT_TRUE(Target().notificationRoot->activeSelf());
  EXPECT_EQ(Target().appNameText->text, "Racer");
  ASSERT_TRUE(Player().isPlaying());
  ASSERT_TRUE(ShowsPicture());
  // Holding the first texture keeps it alive, so the later comparison cannot be fooled by a new
  // texture at the same address.
  const std::shared_ptr<eng::Texture> first = Picture().sprite;
  ASSERT_EQ(first->width(), kW);
  ASSERT_EQ(first->height(), kH);
  const int y = kH / 2, left = BarCentre(kW, 0, kFrames);
  EXPECT_GT(RedAt(*first, left, y), 200);

  // Half a second later (frames of 1/60 s) the picture is frame 12, the bar halfway across.
  engine_.RunFrames(30);
  const std::shared_ptr<eng::Texture> later = Picture().sprite;
  ASSERT_TRUE(later);
  EXPECT_NE(later, first) << "a fresh texture for the new frame";
  // Half a second at 25 frames a second is 12.5 frames, so frame 12 is up, and its time is 12 / 25
  // = 0.48 s.
  EXPECT_NEAR(Player().frameTime(), 12.0 / kFps, 1e-6);
  EXPECT_GT(RedAt(*later, BarCentre(kW, 12, kFrames), y), 200);
  EXPECT_LT(RedAt(*later, left, y), 60);
  // Frames 0 to 12 make 13 pictures.
  EXPECT_EQ(Player().framesShown(), 13);

  // Past its one second it starts again.
  engine_.RunFrames(40);
  EXPECT_TRUE(Player().isPlaying());
  // 70 frames of 1/60 s are about 1.17 s, some 0.17 s into the second loop. The count of frames
  // shown does not start again with the loop and so passes 25.
  EXPECT_LT(Player().frameTime(), 0.5);
  EXPECT_GT(Player().framesShown(), kFrames);
  EXPECT_EQ(server_.Hits(kVideoPath), 1) << "looping replays the downloaded bytes";
  EXPECT_FALSE(log.Contains("Cross-promotion: the video"));

  // Close stops the video and takes the picture away.
  Target().closeButton->Press();
  EXPECT_FALSE(Player().isPlaying());
  EXPECT_FALSE(ShowsPicture());
  // The picture goes at once, but the layout itself is checked only after another second of
  // frames.
  engine_.RunFrames(60);
  EXPECT_FALSE(Target().notificationRoot->activeSelf());
}

TEST_F(VideoPromo, ItsSoundPlaysThroughTheGamesAudioWhileTheGameIsMuted) {
  eng::VideoEncoderSettings withSound;
  withSound.soundRate = 44100;
  withSound.soundChannels = 2;
  ASSERT_TRUE(testing_video::WriteBarClip(dir_.path() / "sound.mp4", kW, kH, kFps, kFrames, withSound));
  server_.Serve(kVideoPath, testing_video::ReadBytes(dir_.path() / "sound.mp4"));
  auto& music = eng::CreateObject("Music").AddComponent<eng::AudioSource>();
  music.SetVolume(0.4f);
  // No close comes between the rounds, so the second launch finds the music already silent.
  for (int round = 0; round < 2; ++round) {  // a second promotion reuses the video's source
    SCOPED_TRACE(round);
    Promote();
    ASSERT_TRUE(Player().isPlaying());
    eng::Ref<eng::AudioSource> sound = Player().soundSource();
    ASSERT_TRUE(sound);
    ASSERT_TRUE(sound->clip());
    EXPECT_NEAR(sound->clip()->length(), 1.0, 0.06);
    EXPECT_EQ(sound->clip()->channels(), 2);
    // The video's own source has to escape the muting that silences the music.
    EXPECT_EQ(sound->volume(), 1.f);
    EXPECT_FALSE(sound->mute());
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(music.volume(), 0.f) << "the game is muted for the video";
  }
  // Each loop starts the sound again with the pictures.
  engine_.RunFrames(70);
  ASSERT_TRUE(Player().isPlaying());
  EXPECT_LT(Player().frameTime(), 0.5);
  // Sound that ran on without restarting would be at its end near 1 s, not under 0.6 s.
  EXPECT_LT(Player().soundSource()->time(), 0.6f);
  Target().closeButton->Press();
  EXPECT_FALSE(Player().soundSource()->isPlaying());
  // The 0.4 must survive two launches and one close, so the second launch may not record the
  // volume of 0.
  EXPECT_EQ(music.volume(), 0.4f) << "closing gives the game its sound back";
}

TEST_F(VideoPromo, ADamagedOrMissingVideoShowsNoPictureAndKeepsTheCopies) {
  // A good run first, so that there are local copies to compare with after each failure.
  Promote();
  ASSERT_TRUE(Player().isPlaying());
  const std::string index = Local("cross-promo-manager.xml");
  const std::string app = Local("cross-promo-app.xml");
  // The fixed seed gives the same garbage in every run.
  std::mt19937 random(11);
  std::string garbage(20000, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  // The faults strike at different stages. A transfer truncated by the server fails as a download,
  // while the file cut to nine tenths arrives complete with status 200, and only the player can
  // find the damage.
  struct Case {
    const char* name;
    std::string body;
    int status;
    Fault fault;
    const char* line;
  } cases[] = {
      {"garbage", garbage, 200, Fault::none, "cannot be played; no video is shown"},
      {"cut short by the server", clip_, 200, Fault::truncated, "could not be downloaded"},
      {"missing", "", 404, Fault::none, "could not be downloaded (HTTP 404)"},
      {"cut near its end", clip_.substr(0, clip_.size() * 9 / 10), 200, Fault::none,
       "is damaged; playback stopped and no video is shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Serve(kVideoPath, c.body, c.status, c.fault);
    eng::LogCapture log;
    Promote();
    // A clip that is damaged only near its end may play for a while first, so the test waits up to
    // 5 s for it to stop.
    ASSERT_TRUE(RunUntil([&] { return !Player().isPlaying(); }, 5));
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_TRUE(Target().notificationRoot->activeSelf()) << "the layout stays, without picture";
    EXPECT_FALSE(ShowsPicture());
    EXPECT_EQ(Local("cross-promo-manager.xml"), index);
    EXPECT_EQ(Local("cross-promo-app.xml"), app);
  }
}

TEST_F(VideoPromo, AddressesOutsideTheServerAreNeverFetched) {
  // Other schemes, another host, an absolute path, a climb out of the base, and forms that wrap a
  // path in a longer expression. Several contain the path of the real video, so fetching it after
  // all would show in the hit count at the end.
  for (const char* video : {"concat:videos/racer.mp4|videos/racer.mp4", "file:///etc/passwd", "ftp://127.0.0.1/v.mp4",
                            "../videos/racer.mp4", "/promo/videos/racer.mp4", "http://127.0.0.1:1/racer.mp4",
                            "subfile,,start,0,end,0,,:videos/racer.mp4"}) {
    SCOPED_TRACE(video);
    server_.Serve("/promo/apps/hurtle.xml", AppDocument(video));
    eng::LogCapture log;
    Promote();
    // Only the video is refused: the index and the promotion document are still read, and the
    // layout may come up without a picture.
    EXPECT_TRUE(log.Contains("Cross-promotion: refused to play the video"));
    EXPECT_FALSE(Player().isPlaying());
    EXPECT_FALSE(ShowsPicture());
  }
  EXPECT_EQ(server_.Hits(kVideoPath), 0);
}

TEST_F(VideoPromo, AVideoOverTheFrameOrByteCapIsRefused) {
  const auto bytes = static_cast<int64_t>(clip_.size());
  // Each limit is a function because it has to be applied inside the loop, after the previous
  // case's limit has been lifted.
  struct Case {
    // Each cap is set one below what the clip needs: 159 for a width of 160, 14399 for 160 * 90 =
    // 14400 pixels, and one byte less than the file. The clip therefore breaks just the cap under
    // test.
    const char* name;
    std::function<void()> limit;
    std::string line;
  } cases[] = {
      {"frame wider than the cap", [&] { Player().limits.picture.maxSide = kW - 1; },
       "is 160 x 90 pixels, over the cap of 159 pixels a side"},
      {"frame over the pixel cap", [&] { Player().limits.picture.maxPixels = kW * kH - 1; }, "is 160 x 90 pixels, over the cap"},
      {"bytes over the player's cap", [&] { Player().limits.maxBytes = bytes - 1; },
       "bytes, over the cap of " + std::to_string(bytes - 1).append(" bytes")},
      {"bytes over the HTTP body cap",
       [&] {
         // Changes a copy of the current settings, so the other HTTP settings stay in force.
         eng::HttpSettings http = eng::Http::Settings();
         http.maxBodyBytes = static_cast<size_t>(bytes - 1);
         eng::Http::SetSettings(http);
       },
       "could not be downloaded"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the player's limits and, below, the HTTP body cap back to their defaults, so that a
    // case never meets the limit of the one before it.
    Player().limits = {};
    eng::HttpSettings http = eng::Http::Settings();
    http.maxBodyBytes = eng::HttpSettings{}.maxBodyBytes;
    eng::Http::SetSettings(http);
    // Comes after the resets, which would otherwise undo it, and before Promote, which has to run
    // under it.
    c.limit();
    eng::LogCapture log;
    Promote();
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_FALSE(Player().isPlaying());
    EXPECT_FALSE(ShowsPicture());
  }
}

}  // namespace
