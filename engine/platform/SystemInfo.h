#pragma once
// What the game asks of the device: its language (overridable with --lang), whether it has a
// keyboard, and the screen size.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class SystemLanguage {
  Unknown, Arabic, Bulgarian, Chinese, Czech, Danish, Dutch, English, Finnish, French, German, Greek,
  Hebrew, Hungarian, Indonesian, Italian, Japanese, Korean, Norwegian, Polish, Portuguese, Romanian,
  Russian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
};

struct ScreenSize {
  int width = 0, height = 0;
  bool operator==(const ScreenSize&) const = default;
};

namespace SystemInfo {

// The override when set, else the language of the user's locale (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG); a "C" or unset locale counts as English.
SystemLanguage Language();
// Two-letter code of Language() ("en", "ru", "zh"; "" for Unknown).
std::string_view LanguageCode();
// The name of a language value ("Russian"); fonts are found by it.
std::string_view LanguageName(SystemLanguage language);
// A locale or language code ("ru", "ru_RU.UTF-8", "zh-Hans") to its language; Unknown if not known.
SystemLanguage LanguageFromCode(std::string_view code);
// --lang: a code as above; "" clears the override. False (and no change) for an unknown code.
bool SetLanguageOverride(std::string_view code);
// The language the locale names, ignoring the override.
SystemLanguage DetectLanguage();

// A device with a hardware keyboard (desktop: true unless set otherwise).
bool HasKeyboard();
void SetHasKeyboard(std::optional<bool> value);

// The screen (window) size in pixels: from the provider the render layer installs, else the
// desktop display when video is up, else 1280 x 720.
ScreenSize Screen();
void SetScreenProvider(std::function<ScreenSize()> provider);

}  // namespace SystemInfo
}  // namespace eng
