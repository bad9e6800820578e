// --export-video through the game binary: a short recorded run of level 0 is drawn into a video
// that FFmpeg reads back at 1280 x 720 with a frame for each of its frames; bad outputs and
// options are refused with exit code 2 before anything runs.
#include <gtest/gtest.h>

#include "tests/reliability/GameProcess.h"
#include "tests/replay/DecodedVideo.h"

namespace {

namespace fs = std::filesystem;
using gametest::FreshDir;
using gametest::GameRun;
using replaytest::Decode;
using replaytest::Decoded;

// Records one run and exports it twice. Each step is its own game process, so the run reaches the
// exports through the replay file named on their command lines.
TEST(VideoExport, AReplayIsDrawnIntoAVideoOfItsFrames) {
  const fs::path dir = FreshDir("video-export");
  const fs::path replay = dir / "run.replay";
  constexpr int kFrames = 150;  // 2.5 s: the ride up to the ramp
  GameRun record = gametest::RunGame({"--headless", "--scene", "1", "--seed", "5", "--autoplay", "ramp=0.5",
                                      "--frames", std::to_string(kFrames), "--data-dir", (dir / "data").string(),
                                      "--save-replay", replay.string()},
                                     dir / "record.log");
  // Both exports read this recording, so a failed one ends the test here.
  ASSERT_EQ(record.exitCode, 0) << record.log;

  for (const int fps : {60, 30}) {
    SCOPED_TRACE(std::to_string(fps) + " frames per second");
    const fs::path video = dir / ("run" + std::to_string(fps) + ".mp4");
    GameRun run = gametest::RunGame({"--replay", replay.string(), "--export-video", video.string(), "--video-fps",
                                     std::to_string(fps)},
                                    dir / "export.log");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("Exporting video:"), std::string::npos) << "a progress line";
    EXPECT_NE(run.log.find("x real time"), std::string::npos) << run.log;
    const Decoded d = Decode(video);
    EXPECT_EQ(d.width, 1280);
    EXPECT_EQ(d.height, 720);
    // Multiplying first keeps the integer arithmetic exact: 150 * 30 / 60 is 75 frames and 150 *
    // 60 / 60 is 150, while 30 / 60 on its own would be 0.
    EXPECT_EQ(d.frames, kFrames * fps / 60) << "a frame per 1/" << fps << " s of the run";
    // The decoded length is expected to stop one frame short of the run's 2.5 s: about 2.467 at 30
    // fps, where the added 1/30 makes up the rest.
    EXPECT_NEAR(d.seconds + 1.0 / fps, kFrames / 60.0, 0.02);
    EXPECT_GT(d.brightSum, 0) << "a picture, not black";
  }
  // A failed ASSERT returns before this line, which leaves the logs and videos in place to look
  // at.
  fs::remove_all(dir);
}

TEST(VideoExport, BadOutputsAndOptionsAreRefusedBeforeAnythingRuns) {
  const fs::path dir = FreshDir("video-export-refused");
  const std::string replay = (dir / "x.replay").string();
  // The last two cases are about the rate: 24 where the test above uses 60 and 30, and a rate
  // given without a video to export.
  const std::vector<std::vector<std::string>> refused = {
      {"--export-video", (dir / "v.mp4").string()},                                    // no replay
      {"--replay", replay, "--export-video", (dir / "missing" / "v.mp4").string()},  // no folder
      {"--replay", replay, "--export-video", dir.string()},                           // a folder
      {"--replay", replay, "--export-video", (dir / "v.mp4").string(), "--video-fps", "24"},
      {"--scene", "1", "--video-fps", "30"},
  };
  // The replay has to exist, so that the cases naming it are not refused merely for a missing
  // input.
  std::ofstream(replay) << "{}";
  for (const auto& args : refused) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    std::vector<std::string> all = {"--headless", "--frames", "3", "--data-dir", (dir / "data").string()};
    all.insert(all.end(), args.begin(), args.end());
    GameRun run = gametest::RunGame(all, dir / "log.txt");
    // The exit code and the usage text together tell a refusal from a run that failed later.
    EXPECT_EQ(run.exitCode, 2) << run.log;
    EXPECT_NE(run.log.find("usage: stickman-hurtle"), std::string::npos) << run.log;
  }
  EXPECT_FALSE(fs::exists(dir / "v.mp4"));
  fs::remove_all(dir);
}

}  // namespace
