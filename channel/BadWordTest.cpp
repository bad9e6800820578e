/*
 * Checks text against a word list that one persistent component loads on demand. Both queries go
 * through CreateBadWordTestManager, which makes the object if needed, reads the resource and
 * splits it into `BadWordList`. Loading and splitting are remembered by two flags that stay false
 * when the read fails, so the next query tries again.
 */
#include "channel/BadWordTest.h"

#include <algorithm>

#include "channel/ZQ_KuoZhan.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace sh {
namespace {

constexpr std::string_view kIdeographicComma = "\xE3\x80\x81";  // U+3001

// Works on bytes. The blanks are all ASCII, so trimming cannot cut into a multi-byte UTF-8
// character.
std::string Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

eng::Ref<BadWordTest> BadWordTest::instance;

void BadWordTest::Awake() {
  if (instance && instance.get() != this) {
    eng::DontDestroyOnLoad(gameObject());
    eng::Destroy(&gameObject());
    return;
  }
  instance = this;
  eng::DontDestroyOnLoad(gameObject());
}

void BadWordTest::OnDestroy() {
  // Only the registered checker clears the reference; a duplicate being destroyed must not
  // unregister the live one.
  if (instance.get() == this) instance.reset();
}

void BadWordTest::Reset() {
  gameObject().SetName("BadWordTestManager");
  ZQ_KuoZhan::Zero(transform());
  eng::LogInfo("敏感词检测器已就绪");
}

std::vector<std::string> BadWordTest::SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string_view rest = text;
  while (true) {
    // npos is the largest size_t, so a separator that is not found never wins and the earliest one
    // is chosen. The width is kept because 、 takes three bytes and the others one. "a、b,,c" is cut
    // at 1 with width 3, then twice at commas, giving a, b and c with the empty piece dropped.
    size_t cut = std::string_view::npos, width = 0;
    for (std::string_view sep : {kIdeographicComma, std::string_view(","), std::string_view("\n")}) {
      const size_t at = rest.find(sep);
      if (at < cut) {
        cut = at;
        width = sep.size();
      }
    }
    std::string word = Trimmed(rest.substr(0, cut));
    if (!word.empty()) words.push_back(std::move(word));
    // The last piece has been stored by now. The loop must end before the removal below, where
    // npos plus a width would overflow.
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + width);
  }
  return words;
}

BadWordTest& BadWordTest::CreateBadWordTestManager() {
  BadWordTest* checker = instance.get();
  if (!checker) {
    eng::LogInfo("敏感词检测器不存在，创建敏感词检测器");
    eng::GameObject& object = eng::CreateObject("BadWordTestManager");
    checker = &object.AddComponent<BadWordTest>();
    checker->Reset();
    // Registers the new checker here as well, so the function does not depend on Awake having run
    // yet.
    instance = checker;
  } else {
    eng::LogInfo("敏感词检测器已创建");
  }
  if (!checker->fileLoaded_) {
    eng::LogInfo("没有加载屏蔽词文件");
    const auto file = eng::Resources::FindFile(kWordResource);
    const std::optional<std::string> text = file ? eng::Files::ReadAll(*file) : std::nullopt;
    if (text) {
      checker->badWordText = *text;
      checker->fileLoaded_ = true;
      eng::LogInfo("屏蔽词文件加载成功");
    } else {
      eng::LogError("Word list resource ", kWordResource, " is missing or unreadable: no word is refused");
    }
  } else {
    eng::LogInfo("已加载屏蔽词文件");
  }
  if (!checker->listBuilt_) {
    eng::LogInfo("没有加载屏蔽词列表");
    checker->BadWordList = SplitWords(checker->badWordText);
    // The list counts as built only when it came from the file; otherwise a later successful read
    // would never be split.
    checker->listBuilt_ = checker->fileLoaded_;
    eng::LogInfo("屏蔽词列表加载成功");
  } else {
    eng::LogInfo("已加载屏蔽词列表");
  }
  return *checker;
}

// A byte-wise, case-sensitive substring search: a listed "ab" makes "cabin" match here, while
// IsBadWord("cabin") stays false. An empty list refuses nothing.
bool BadWordTest::HaveBadWord(const std::string& text) {
  const BadWordTest& checker = CreateBadWordTestManager();
  return std::any_of(checker.BadWordList.begin(), checker.BadWordList.end(),
                     [&](const std::string& w) { return text.find(w) != std::string::npos; });
}

bool BadWordTest::IsBadWord(const std::string& text) {
  const BadWordTest& checker = CreateBadWordTestManager();
  return std::find(checker.BadWordList.begin(), checker.BadWordList.end(), text) != checker.BadWordList.end();
}

}  // namespace sh
