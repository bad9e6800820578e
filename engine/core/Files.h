#pragma once
// The persistent data folder and safe file writes.
#include <filesystem>
#include <optional>
#include <string>

namespace eng::Files {
// The folder for everything the game keeps between runs (created on demand).
// Default: $XDG_DATA_HOME/stickman-hurtle, else ~/.local/share/stickman-hurtle.
const std::filesystem::path& DataDir();
void SetDataDir(const std::filesystem::path& dir);
// The user's data folder for an application: $XDG_DATA_HOME/<id>, else ~/.local/share/<id>.
std::filesystem::path DefaultDataDir(const std::string& applicationId);
// A path inside the data folder.
std::filesystem::path DataPath(const std::string& name);

bool Exists(const std::filesystem::path& path);
std::optional<std::string> ReadAll(const std::filesystem::path& path);
// Replaces the file so that a crash leaves the old or the new content, never a mix: writes a
// temporary file beside it, flushes it to disk, renames it over the target, flushes the folder.
// On failure returns false and sets `error`; the old file is untouched.
bool AtomicWrite(const std::filesystem::path& path, const std::string& data, std::string* error = nullptr);
}  // namespace eng::Files
