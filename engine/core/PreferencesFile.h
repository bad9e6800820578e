#pragma once
// The text form of the preferences store, apart from the store so that it can be read and checked
// on its own. The file is one JSON object; every key maps to {"type": "int"|"float"|"string",
// "value": ...}. Reading keeps every entry that reads and lists the ones that do not; writing only
// ever receives values that read back (the store refuses the others when they are set).
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng::Preferences {

using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value>;

struct ParsedFile {
  ValueMap values;                    // every entry that read
  std::vector<std::string> rejected;  // "key: why" for every entry that did not
  std::string error;                  // set when the text as a whole is no preferences file
  bool ok() const { return error.empty(); }
};

ParsedFile ParseFile(std::string_view text);
std::string FormatFile(const ValueMap& values);

// Why `value` cannot be stored under `key` so that it reads back ("" when it can): a float that
// is not finite, a key or string that is not UTF-8.
std::string Unstorable(std::string_view key, const Value& value);

}  // namespace eng::Preferences
