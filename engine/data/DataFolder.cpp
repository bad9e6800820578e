/*
 * Turns names into paths in the data folder and checks, replaces and deletes files there. File
 * gives an empty path for a name it refuses, and the other functions answer false to that, so
 * callers can chain them without a check between.
 */
#include "engine/data/DataFolder.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace eng::DataFolder {

std::string PathWithSlash() {
  std::string p = Files::DataDir().string();
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

std::filesystem::path File(std::string_view name) {
  const std::filesystem::path relative{std::string(name)};
  bool inside = !name.empty() && !relative.has_root_path() && name.find('\0') == std::string_view::npos;
  // Compared part by part, so "a..b" passes while "a/../b" is refused even though it would end up
  // inside.
  for (const auto& part : relative) inside &= part != "..";
  if (!inside) {
    LogWarning("Refused the data file name '", name, "': it must stay inside the data folder");
    return {};
  }
  return Files::DataPath(std::string(name));
}

bool Exists(const std::filesystem::path& path) { return !path.empty() && Files::Exists(path); }

bool Replace(const std::filesystem::path& path, std::string_view data) {
  if (path.empty()) return false;
  std::string error;
  if (Files::AtomicWrite(path, std::string(data), &error)) return true;
  LogWarning("Could not replace ", path.string(), ": ", error);
  return false;
}

bool Remove(const std::filesystem::path& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // A missing file sets no error code, so it counts as removed.
  std::filesystem::remove(path, ec);
  if (ec) {
    LogWarning("Could not delete ", path.string(), ": ", ec.message());
    return false;
  }
  return true;
}

}  // namespace eng::DataFolder
