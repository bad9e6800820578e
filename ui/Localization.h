#pragma once
// The game's two word tables and the fonts by language. Scenes carry English texts; when the
// system language is Russian, labels take the Russian words and the font named "Russian".
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/SystemInfo.h"

namespace eng::ui {
class Font;
class Text;
}  // namespace eng::ui

namespace sh {

using eng::SystemLanguage;

struct Language {
  SystemLanguage language = SystemLanguage::Unknown;
  std::map<std::string, std::string> words;
  // The word for the key, or the empty string when the table lacks it.
  std::string GetWord(const std::string& word) const;
};

class Localization {
 public:
  static constexpr const char* kError = "*[Error]*";
  // The word of the English (Chinese words) or Russian table; "*[Error]*" for another language
  // or a missing key.
  static std::string GetWord(const std::string& word, SystemLanguage language);
  // The first font under "Fonts" named like the language ("Russian"); null when there is none.
  static std::shared_ptr<eng::ui::Font> GetFont(SystemLanguage language);
  // Whether the table of a language has the key.
  static bool HasWord(const std::string& word, SystemLanguage language);

  static const Language& english();
  static const Language& russian();

  // Beyond the Russian replacements the scenes make: under a Chinese system language the labels
  // take the Chinese words (the table registered for English) in the font named "Chinese".
  // The table for a system language: Russian for Russian, English (the Chinese words) for
  // Chinese, Unknown for every other (whose labels keep the scenes' English).
  static SystemLanguage TableFor(SystemLanguage systemLanguage);
  // Whether the system language replaces the scenes' texts.
  static bool Translated();
  // The word for the system language, or none where the scenes' English text stays.
  static std::optional<std::string> Translate(const std::string& key);
  // The font of the system language ("Russian", "Chinese"); null where texts stay English.
  static std::shared_ptr<eng::ui::Font> SystemFont();
  // Gives the label the word and the font of the system language; false (label unchanged)
  // where its English text stays.
  static bool Apply(eng::ui::Text& label, const std::string& key);
};


}  // namespace sh
