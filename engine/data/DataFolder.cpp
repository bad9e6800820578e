#include "engine/data/DataFolder.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace eng::DataFolder {

std::string PathWithSlash() {
  std::string p = Files::DataDir().string();
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}

std::filesystem::path File(std::string_view name) { return Files::DataPath(std::string(name)); }

bool Exists(const std::filesystem::path& path) { return Files::Exists(path); }

bool Replace(const std::filesystem::path& path, std::string_view data) {
  std::string error;
  if (Files::AtomicWrite(path, std::string(data), &error)) return true;
  LogWarning("Could not replace ", path.string(), ": ", error);
  return false;
}

bool Remove(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) {
    LogWarning("Could not delete ", path.string(), ": ", ec.message());
    return false;
  }
  return true;
}

}  // namespace eng::DataFolder
