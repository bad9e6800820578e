/*
 * Picks where a saved replay or video goes: ReplayFolder makes sure the folder exists, then
 * FirstFreeReplayName probes numbers in it. Both report failure as an empty path.
 */
#include "replay/ReplayFolder.h"

#include <system_error>

#include "engine/data/DataFolder.h"

namespace sh::replay {
namespace {
// Exclusive: the last number tried is 9999.
constexpr int kMaxNumber = 10000;
}

std::filesystem::path ReplayFolder(std::string& error, const std::filesystem::path& chosen) {
  const std::filesystem::path folder = chosen.empty() ? eng::DataFolder::File("replays") : chosen;
  if (folder.empty()) {
    error = "there is no data folder";
    return {};
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // A folder that already exists is no error here.
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    error = "the folder " + folder.string() + " cannot be made (" + (ec ? ec.message() : "not a folder") + ")";
    return {};
  }
  return folder;
}

std::filesystem::path FirstFreeReplayName(const std::filesystem::path& folder, const std::string& extension) {
  std::error_code ec;
  for (int n = 1; n < kMaxNumber; ++n) {
    std::filesystem::path candidate = folder / ("replay-" + std::to_string(n) + extension);
    // A name that cannot be checked counts as taken.
    if (!std::filesystem::exists(candidate, ec) && !ec) return candidate;
  }
  return {};
}

}  // namespace sh::replay
