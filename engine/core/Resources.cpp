/*
 * Finds resource files under one root folder and keeps prefabs by path in a map. The root is
 * worked out on first use and held until SetRoot replaces it, while each file lookup reads the
 * disk again. Paths leave out extensions, so FindFile falls back to matching stems and ListFolder
 * returns paths in that same form.
 */
#include "engine/core/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace eng::Resources {
namespace fs = std::filesystem;
namespace {
fs::path DefaultRoot() {
  if (const char* env = std::getenv("SH_RESOURCES"); env && *env) return env;
  char buf[4096];
  // readlink adds no terminating zero, so one byte is kept free for it.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n > 0) {
    buf[n] = 0;
    fs::path exeDir = fs::path(buf).parent_path();
    for (fs::path candidate : {exeDir / "resources", exeDir.parent_path() / "resources"}) {
      std::error_code ec;
      if (fs::is_directory(candidate, ec)) return candidate;
    }
  }
  return fs::current_path() / "resources";
}
fs::path& RootSlot() {
  static fs::path r = DefaultRoot();
  return r;
}
std::map<std::string, Prefab>& Prefabs() { return EngineLocal<std::map<std::string, Prefab>>(); }
}  // namespace

const fs::path& Root() { return RootSlot(); }
void SetRoot(const fs::path& root) { RootSlot() = root; }

std::optional<fs::path> FindFile(const std::string& path) {
  if (path.find("..") != std::string::npos) {
    LogError("Resource path '", path, "' leaves the resource folder");
    return std::nullopt;
  }
  std::error_code ec;
  fs::path full = Root() / path;
  if (fs::is_regular_file(full, ec)) return full;
  fs::path dir = full.parent_path();
  std::string stem = full.filename().string();
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  std::vector<fs::path> matches;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().stem().string() == stem) matches.push_back(e.path());
  if (matches.empty()) return std::nullopt;
  // Directory order is unspecified; sorting makes click.ogg win over click.wav every time.
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::path dir = Root() / folder;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) out.push_back((fs::path(folder) / e.path().stem()).string());
  std::sort(out.begin(), out.end());
  // click.ogg and click.wav give the same path; unique drops only neighbours, hence the sort
  // first.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void RegisterPrefab(const std::string& path, Prefab prefab) { Prefabs()[path] = std::move(prefab); }

const Prefab* LoadPrefab(const std::string& path) {
  auto it = Prefabs().find(path);
  // Points into the map, whose entries stay put as others are added; registering the same path
  // again overwrites the prefab behind the pointer.
  return it == Prefabs().end() ? nullptr : &it->second;
}

std::vector<std::string> ListPrefabs(const std::string& folder) {
  std::vector<std::string> out;
  // The slash keeps "UI" from matching "UI2/a"; an empty folder lists the paths without a slash.
  std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (auto& [path, p] : Prefabs())
    if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos) out.push_back(path);
  return out;
}
}  // namespace eng::Resources
