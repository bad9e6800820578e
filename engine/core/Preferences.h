#pragma once
// The persistent key-value store: a flat map of typed values (int, float, string) read with a
// default, written in memory and flushed by Save() (and when the engine shuts down). Stored as
// JSON in the data folder; every save replaces the file atomically. A corrupt file is moved
// aside with one error line and the game starts from defaults.
#include <string>

namespace eng::Preferences {
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0);
std::string GetString(const std::string& key, const std::string& defaultValue = {});
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Writes the store to disk if anything changed; false (with a log line) when the write failed.
bool Save();
// Forgets the in-memory store; the next access reads the file again (a program restart).
void Detach();
// The file behind the store.
std::string FilePath();
}  // namespace eng::Preferences
