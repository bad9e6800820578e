/*
 * Holds the parts of the JSON mapping that need no template: errors, file access and float text.
 * The checks throw, and FromJson in the header turns the exception into one log line and an empty
 * result.
 */
#include "engine/data/JsonRecord.h"

#include <stdexcept>

#include "engine/core/Files.h"
#include "engine/core/FloatText.h"
#include "engine/core/Log.h"

namespace eng::json::detail {

void ReportFailure(std::string_view what, std::string_view why) {
  LogWarning("JSON ", what, " could not be read: ", why);
}

void RequireObject(const nlohmann::json& j) {
  if (!j.is_object()) throw std::invalid_argument(std::string("expected an object, found ") + j.type_name());
}

void OutOfRange(const nlohmann::json& number) { throw std::out_of_range(number.dump() + " is out of range"); }

void NotAnInteger(const nlohmann::json& value) { throw std::invalid_argument(value.dump() + " is not an integer"); }

// Missing and unreadable files both give nothing, but only the unreadable one is logged.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path) {
  if (!Files::Exists(path)) return std::nullopt;
  std::optional<std::string> text = Files::ReadAll(path);
  if (!text) LogWarning("JSON file ", path.string(), " could not be read");
  return text;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::string error;
  if (Files::AtomicWrite(path, text, &error)) return true;
  LogWarning("JSON file ", path.string(), " could not be written: ", error);
  return false;
}

double ShortestDouble(float value) {
  double out = value;
  // Plain widening would expose the float's rounding error as extra digits. NaN and infinity skip
  // the text and are written as null by the JSON library.
  if (std::isfinite(value)) ParseDecimal(ShortestText(value), out);
  return out;
}

}  // namespace eng::json::detail
