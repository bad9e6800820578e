#pragma once
// Conveniences over eng::Files for the persistent data folder (chosen by --data-dir).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng::DataFolder {

// The folder with a trailing "/", for code that joins file names as text.
std::string PathWithSlash();
// A file of the data folder. `name` is relative and stays inside the folder: an empty or
// absolute name, or one with a ".." part, gives an empty path (with a log line), which the
// functions below refuse.
std::filesystem::path File(std::string_view name);
bool Exists(const std::filesystem::path& path);
// Replaces the file atomically (the old content stays on failure); logs and returns false on failure.
bool Replace(const std::filesystem::path& path, std::string_view data);
// Deletes the file if it exists; false only when it exists and cannot be deleted.
bool Remove(const std::filesystem::path& path);

}  // namespace eng::DataFolder
