/*
 * Answers questions about the device from settings shared by the whole process, falling back to
 * the environment, SDL or a fixed value where nothing was set. Language requests go from the
 * override to the locale variables, whose text LanguageFromCode looks up in one table; the same
 * table gives codes and names back. One mutex guards the settings, and it is released before the
 * environment or a screen provider is consulted.
 */
#include "engine/platform/SystemInfo.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace eng::SystemInfo {
namespace {

// Codes must be in lower case, since LanguageFromCode lowers its input before comparing.
struct LanguageEntry {
  SystemLanguage language;
  std::string_view code, name;
};

// The size must match the rows. Too large a number still compiles, but leaves blank rows whose
// language is Unknown, and LanguageName would then return an empty name for Unknown.
constexpr std::array<LanguageEntry, 28> kLanguages = {{
    {SystemLanguage::Arabic, "ar", "Arabic"},       {SystemLanguage::Bulgarian, "bg", "Bulgarian"},
    {SystemLanguage::Chinese, "zh", "Chinese"},     {SystemLanguage::Czech, "cs", "Czech"},
    {SystemLanguage::Danish, "da", "Danish"},       {SystemLanguage::Dutch, "nl", "Dutch"},
    {SystemLanguage::English, "en", "English"},     {SystemLanguage::Finnish, "fi", "Finnish"},
    {SystemLanguage::French, "fr", "French"},       {SystemLanguage::German, "de", "German"},
    {SystemLanguage::Greek, "el", "Greek"},         {SystemLanguage::Hebrew, "he", "Hebrew"},
    {SystemLanguage::Hungarian, "hu", "Hungarian"}, {SystemLanguage::Indonesian, "id", "Indonesian"},
    {SystemLanguage::Italian, "it", "Italian"},     {SystemLanguage::Japanese, "ja", "Japanese"},
    {SystemLanguage::Korean, "ko", "Korean"},       {SystemLanguage::Norwegian, "nb", "Norwegian"},
    {SystemLanguage::Polish, "pl", "Polish"},       {SystemLanguage::Portuguese, "pt", "Portuguese"},
    {SystemLanguage::Romanian, "ro", "Romanian"},   {SystemLanguage::Russian, "ru", "Russian"},
    {SystemLanguage::Spanish, "es", "Spanish"},     {SystemLanguage::Swedish, "sv", "Swedish"},
    {SystemLanguage::Thai, "th", "Thai"},           {SystemLanguage::Turkish, "tr", "Turkish"},
    {SystemLanguage::Ukrainian, "uk", "Ukrainian"}, {SystemLanguage::Vietnamese, "vi", "Vietnamese"},
}};

// An empty member means "not set", so the getters use their fallbacks.
struct State {
  std::mutex mutex;
  std::optional<SystemLanguage> languageOverride;
  std::optional<bool> keyboard;
  std::function<ScreenSize()> screen;
};
State& S() {
  // Built on first use, so callers do not depend on the initialisation order of other statics.
  static State s;
  return s;
}

}  // namespace

// "ru_RU.UTF-8" is cut to "ru" and "zh-Hans" to "zh" before the lookup.
SystemLanguage LanguageFromCode(std::string_view code) {
  // The language part ends at the first '_', '-', '.' or '@'.
  std::string lang;
  for (char c : code) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // The cast matters because std::tolower is undefined for negative char values other than EOF.
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "C.UTF-8" also ends up here, as "c".
  if (lang == "c" || lang == "posix") return SystemLanguage::English;
  // The table lists Norwegian as "nb" alone, so the other two codes are mapped by hand.
  if (lang == "no" || lang == "nn") return SystemLanguage::Norwegian;
  // "iw" and "in" are the older codes for Hebrew and Indonesian.
  if (lang == "iw") return SystemLanguage::Hebrew;
  if (lang == "in") return SystemLanguage::Indonesian;
  for (const auto& e : kLanguages)
    if (e.code == lang) return e.language;
  return SystemLanguage::Unknown;
}

SystemLanguage DetectLanguage() {
  // LANGUAGE is a colon-separated list of preferences; the first entry counts.
  if (const char* v = std::getenv("LANGUAGE"); v && *v) {
    std::string_view first(v);
    first = first.substr(0, first.find(':'));
    // An unknown first entry gives Unknown without trying later ones; an empty one, as in ":de",
    // falls through to the locale variables.
    if (!first.empty()) return LanguageFromCode(first);
  }
  // The first variable that is set and not empty decides, even if its language is unknown.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return LanguageFromCode(v);
  return SystemLanguage::English;
}

SystemLanguage Language() {
  {
    std::lock_guard lock(S().mutex);
    if (S().languageOverride) return *S().languageOverride;
  }
  return DetectLanguage();
}

std::string_view LanguageCode() {
  const SystemLanguage l = Language();
  for (const auto& e : kLanguages)
    if (e.language == l) return e.code;
  return {};
}

std::string_view LanguageName(SystemLanguage language) {
  for (const auto& e : kLanguages)
    if (e.language == language) return e.name;
  return "Unknown";
}

bool SetLanguageOverride(std::string_view code) {
  std::lock_guard lock(S().mutex);
  if (code.empty()) {
    S().languageOverride.reset();
    return true;
  }
  // LanguageFromCode takes no lock, so calling it here is fine; Language() would lock the same
  // mutex again, which std::mutex does not allow.
  const SystemLanguage l = LanguageFromCode(code);
  if (l == SystemLanguage::Unknown) return false;
  S().languageOverride = l;
  return true;
}

bool HasKeyboard() {
  std::lock_guard lock(S().mutex);
  return S().keyboard.value_or(true);
}

void SetHasKeyboard(std::optional<bool> value) {
  std::lock_guard lock(S().mutex);
  S().keyboard = value;
}

ScreenSize Screen() {
  std::function<ScreenSize()> provider;
  {
    std::lock_guard lock(S().mutex);
    // The provider is copied and called after unlocking, so it may itself use these functions
    // without deadlock.
    provider = S().screen;
  }
  if (provider) return provider();
  SDL_DisplayMode mode;
  // The display is asked for its size just when SDL video is running, and a size that is not
  // positive is ignored.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
    return {mode.w, mode.h};
  return {1280, 720};
}

void SetScreenProvider(std::function<ScreenSize()> provider) {
  std::lock_guard lock(S().mutex);
  S().screen = std::move(provider);
}

}  // namespace eng::SystemInfo
