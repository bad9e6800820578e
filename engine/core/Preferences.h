#pragma once
// The persistent key-value store: a flat map of typed values (int, float, string) read with a
// default, written in memory and flushed by Save() (and when the engine shuts down). Stored as
// JSON in the data folder (see PreferencesFile.h); every save replaces the file atomically.
//
// Nothing the player earned is lost to a bad file or a second game:
// - an entry that does not read is left out with a log line and the whole original file is kept
//   beside it ("preferences.json.corrupt-<time>"); every entry that reads is kept. A file that
//   is no preferences file at all is moved aside the same way and the game starts from defaults.
//   When the original cannot be kept, the store runs without saving rather than overwrite it.
// - a value that would not read back (a NaN or infinite float, text that is not UTF-8) is refused
//   when it is set, with a log line; the previous value stays.
// - the store holds the data folder's lock while it is open: a second game on the same folder
//   waits for it (Open) or runs without saving, and says so.
#include <string>

namespace eng::Preferences {
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0);
std::string GetString(const std::string& key, const std::string& defaultValue = {});
// Reads clamped to what the caller can use; a stored value outside [lo, hi] is logged and
// clamped (the stored value stays as it is).
int GetIntWithin(const std::string& key, int defaultValue, int lo, int hi);
float GetFloatWithin(const std::string& key, float defaultValue, float lo, float hi);
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Writes the store to disk if anything changed; false (with a log line) when the write failed or
// the store runs without saving.
bool Save();
// Forgets the in-memory store and lets the data folder go; the next access reads the file again
// (a program restart).
void Detach();
// The file behind the store.
std::string FilePath();

enum class Access {
  saving,     // the store is read and will be saved
  readOnly,   // read, but another game holds the folder (or the file could not be kept): no saving
  unusable,   // the data folder cannot be created or written
};
// Opens the store for this program run: takes the data folder's lock, waiting up to
// `waitSeconds` for another game to finish with it, and reads the file. Any access opens the
// store without waiting; Open before that lets a program wait and learn the outcome.
Access Open(double waitSeconds = 0);
bool CanSave();
}  // namespace eng::Preferences
