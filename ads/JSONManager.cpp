/*
 * File helpers behind LoadJSONFromFile: one reads the text, the other renames a file that did not
 * parse.
 */
#include "ads/JSONManager.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Files.h"

namespace sh {

eng::Ref<JSONManager> JSONManager::instance;

std::optional<std::string> JSONManager::ReadIfExists(const std::string& path) {
  if (!eng::Files::Exists(path)) return std::nullopt;
  return eng::Files::ReadAll(path);
}

void JSONManager::SetAside(const std::string& path) {
  const std::filesystem::path aside = path + ".corrupt";
  std::error_code ec;
  // The error_code overload reports failure instead of throwing, so the caller still goes on to
  // its error callback.
  std::filesystem::rename(path, aside, ec);
  if (ec) eng::LogError("JSONManager: ", path, " does not read and could not be set aside (", ec.message(), ")");
  else eng::LogWarning("JSONManager: ", path, " does not read; kept as ", aside.string());
}

}  // namespace sh
