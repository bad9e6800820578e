#pragma once
// The data folder's "replays" folder, where the game keeps the replays and videos the player
// saves, and its naming: "replay-1.json", "replay-2.mp4", ... the first number free for the kind.
#include <filesystem>
#include <string>

namespace sh::replay {

// The folder (or `folder` when one is given), made when missing; empty with `error` set when it
// cannot be.
std::filesystem::path ReplayFolder(std::string& error, const std::filesystem::path& folder = {});
// "replay-N<extension>" in `folder` for the first N with no such file; empty when all are taken.
std::filesystem::path FirstFreeReplayName(const std::filesystem::path& folder, const std::string& extension);

}  // namespace sh::replay
