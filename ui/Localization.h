#pragma once
// The game's two word tables and the fonts by language. Scenes carry English texts; when the
// system language is Russian, labels take the Russian words and the font named "Russian".
#include <map>
#include <memory>
#include <string>

#include "engine/platform/SystemInfo.h"

namespace eng::ui {
class Font;
}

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
};

}  // namespace sh
