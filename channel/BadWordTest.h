#pragma once
// The sensitive-word checker for player-entered text, on the persistent object
// "BadWordTestManager", made on first use. Its word list is the text resource "BadWord": words
// separated by ideographic commas (、), commas or line breaks.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class BadWordTest : public eng::Component {
 public:
  static constexpr const char* kWordResource = "BadWord";
  static eng::Ref<BadWordTest> instance;
  std::string badWordText;
  std::vector<std::string> BadWordList;

  void Awake() override;
  void OnDestroy() override;
  // Set-up when first put on its object: the name, zeroed transform, the ready line.
  void Reset();

  // Whether `text` contains a listed word.
  static bool HaveBadWord(const std::string& text);
  // Whether `text` is exactly a listed word.
  static bool IsBadWord(const std::string& text);
  static bool IsNotBadWord(const std::string& text) { return !IsBadWord(text); }
  // Makes sure the checker exists with its list loaded.
  static BadWordTest& CreateBadWordTestManager();

  // The words of a list text. Empty pieces (two separators in a row, a trailing separator, a
  // blank line) are dropped: an empty word would be inside every text. A line's carriage return
  // and surrounding spaces are not part of its word.
  static std::vector<std::string> SplitWords(const std::string& text);

 private:
  bool fileLoaded_ = false;
  bool listBuilt_ = false;
};

}  // namespace sh
