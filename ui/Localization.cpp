/*
 * Finds the game's texts by key in two word tables, each built from the same rows on first use and
 * then kept for the life of the program. A request runs from the system language through TableFor
 * to a table and then to GetWord. Translate and Apply wrap that path and tell their callers when
 * the scene's English text should stay. Because the Chinese words sit in the table registered as
 * English, code that starts from the system language must go through TableFor and not hand that
 * language straight to GetWord.
 */
#include "ui/Localization.h"

#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace sh {
namespace {

// The rows below are filled by position, so the field order must stay key, Chinese, Russian;
// swapping the last two would exchange the languages without an error.
struct Row {
  const char* key;
  const char* chinese;
  const char* russian;
};

// Same keys in the same order in both tables, plus the empty entry.
const Row kRows[] = {
    {"Level0", "第一滴血", "Первая кровь"},
    {"Level1", "箱子", "Коробки"},
    {"Level2", "篮球", "Баскетбол"},
    {"Level3", "金字塔", "Пирамида"},
    {"Level4", "火柴人墙", "Стена из стиков"},
    {"Level5", "足球", "Футбол"},
    {"Level6", "自杀式袭击者", "Камикадзе"},
    {"Level7", "飞镖", "Дартс"},
    {"Level8", "环", "Кольца"},
    {"Level9", "木偶", "Марионетки"},
    {"Level10", "燃烧的圆环", "Горящие кольца"},
    {"Level11", "燃烧！", "Поджигай!"},
    {"Level12", "扣篮", "Slam dunk"},
    {"Level13", "保龄球", "Боулинг"},
    {"Level14", "游艇", "Яхта"},
    {"Level15", "拳击", "Нокдаун"},
    {"Level16", "笼子", "Клетка"},
    {"Level17", "邪恶的脸", "Лицо дьявола"},
    {"Level18", "迷宫", "Лабиринт"},
    {"Level19", "撞车", "Лоб в лоб"},
    {"SpeedStat", "速度", "Скорость"},
    {"MassStat", "质量", "Масса"},
    {"SuspensionStat", "悬挂装置", "Подвеска"},
    {"PowerStat", "动力", "Мощность"},
    {"AirTimeStat", "播出时间：", "Время в воздухе:"},
    {"MaxHeightStat", "最大高度：", "Макс. высота:"},
    {"MaxDistanceStat", "最大距离：", "Макс. дистанция:"},
    {"FracturesStat", "骨折：", "Переломы:"},
    {"RaceFinished", "比赛结束！", "Заезд завершен!"},
    {"Level0Goal", "达到 100m", "Долетите до 100м"},
    {"Level2Goal", "目标", "Гол!"},
    {"Level5Goal", "目标", "Гол!"},
    {"Level7Goal", "击中 10 环得分", "Попадите в десятку"},
    {"Level8Goal", "穿过所有圆环", "Пролетите сквозь все кольца"},
    {"Level10Goal", "穿过所有火圈", "Пролетите сквозь все огненные кольца"},
    {"Level12Goal", "目标", "Гол!"},
    {"Level13Goal", "打击", "Страйк"},
    {"Level16Goal", "陷阱", "Ловушка"},
    {"", "", ""},
};

// The texts the game itself adds to the scenes (HUD controls, hints, units), in both tables too.
const Row kGameRows[] = {
    {"HudGas", "油门", "ГАЗ"},
    {"HudGasKey", "按住 空格键", "держите Пробел"},
    {"HudJump", "跳", "ПРЫЖОК"},
    {"HudJumpKey", "按 回车键", "нажмите Enter"},
    {"HudEditRamp", "调整坡道", "РАМПА"},
    {"HudNextVehicle", "换一辆车", "СМЕНИТЬ"},
    {"HudHint", "按住 油门 前进，按住 跳 再松开来瞄准", "Держите ГАЗ, чтобы ехать; зажмите и отпустите ПРЫЖОК, чтобы прицелиться"},
    {"HudRampHeight", "坡道高度", "ВЫСОТА РАМПЫ"},
    {"HudStartDistance", "起跑距离", "СТАРТОВАЯ ДИСТАНЦИЯ"},
    {"HudBack", "返回", "НАЗАД"},
    {"HudRestart", "重来", "ЗАНОВО"},
    {"HudPaused", "暂停", "ПАУЗА"},
    {"HudContinue", "继续", "ПРОДОЛЖИТЬ"},
    {"HudMainMenu", "主菜单", "ГЛАВНОЕ МЕНЮ"},
    {"HudMenu", "菜单", "МЕНЮ"},
    {"HudRewardedVideo", "+500 $  看视频", "+500 $  ВИДЕО"},
    {"HudVehicles", "车库", "ГАРАЖ"},
    {"HudOutfits", "服装", "ОДЕЖДА"},
    {"HudReplay", "回放", "ПОВТОР"},
    {"HudSaveReplay", "保存回放", "СОХРАНИТЬ ПОВТОР"},
    {"HudReplaySaved", "回放已保存：", "Повтор сохранён:"},
    {"HudReplayNotSaved", "无法保存回放", "Не удалось сохранить повтор"},
    {"ReplayTitle", "回放", "ПОВТОР"},
    {"ReplayPlay", "播放", "ПУСК"},
    {"ReplayPause", "暂停", "ПАУЗА"},
    {"ReplayReverse", "倒放", "РЕВЕРС"},
    {"ReplayForward", "正放", "ВПЕРЁД"},
    {"ReplayFollow", "跟随", "СЛЕДИТЬ"},
    {"ReplayExport", "导出视频", "ВИДЕО"},
    {"ReplayExporting", "正在导出视频", "Запись видео"},
    {"ReplayVideoSaved", "视频已保存：", "Видео сохранено:"},
    {"ReplayVideoFailed", "无法写入视频", "Не удалось записать видео"},
    {"UnitSeconds", "秒", "с"},
    {"UnitMeters", "米", "м"},
    {"HudNewBest", "新纪录！", "Новый рекорд!"},
    {"HudBest", "最佳", "рекорд"},
};

// Both tables take every row, so a key present in one is present in the other; the flag only picks
// the column.
Language Build(SystemLanguage language, bool russian) {
  Language l;
  l.language = language;
  for (const Row& r : kRows) l.words.emplace(r.key, russian ? r.russian : r.chinese);
  // emplace keeps an existing entry, so a key already taken from kRows would win over the same key
  // here.
  for (const Row& r : kGameRows) l.words.emplace(r.key, russian ? r.russian : r.chinese);
  return l;
}

}  // namespace

std::string Language::GetWord(const std::string& word) const {
  auto it = words.find(word);
  return it == words.end() ? std::string() : it->second;
}

// The static is built on the first call, and the returned reference stays valid from then on.
// Passing false fills it with the Chinese column.
const Language& Localization::english() {
  static const Language l = Build(SystemLanguage::English, false);
  return l;
}

const Language& Localization::russian() {
  static const Language l = Build(SystemLanguage::Russian, true);
  return l;
}

// Only these two languages have tables. False for the rest is what makes GetWord answer with the
// error marker for them.
bool Localization::HasWord(const std::string& word, SystemLanguage language) {
  if (language == SystemLanguage::English) return english().words.count(word) > 0;
  if (language == SystemLanguage::Russian) return russian().words.count(word) > 0;
  return false;
}

std::string Localization::GetWord(const std::string& word, SystemLanguage language) {
  if (!HasWord(word, language)) return kError;
  // HasWord has already ruled out other languages, so whatever is not English here is Russian.
  return language == SystemLanguage::English ? english().GetWord(word) : russian().GetWord(word);
}

SystemLanguage Localization::TableFor(SystemLanguage systemLanguage) {
  // The table registered for English holds the Chinese words.
  if (systemLanguage == SystemLanguage::Russian) return SystemLanguage::Russian;
  // A Chinese system reads the English table, while an English system falls through to Unknown.
  // Without that split, English players would see Chinese words.
  if (systemLanguage == SystemLanguage::Chinese) return SystemLanguage::English;
  return SystemLanguage::Unknown;
}

bool Localization::Translated() { return TableFor(eng::SystemInfo::Language()) != SystemLanguage::Unknown; }

std::optional<std::string> Localization::Translate(const std::string& key) {
  const SystemLanguage table = TableFor(eng::SystemInfo::Language());
  // No value means only that the language has no table. A key missing from a table gives the
  // "*[Error]*" text instead, which then appears on the label.
  if (table == SystemLanguage::Unknown) return std::nullopt;
  return GetWord(key, table);
}

std::shared_ptr<eng::ui::Font> Localization::SystemFont() {
  const SystemLanguage language = eng::SystemInfo::Language();
  // The font is looked up by the system language and not by its table: for Chinese the table is
  // English, and a search by that name would miss the font named "Chinese".
  return TableFor(language) == SystemLanguage::Unknown ? nullptr : GetFont(language);
}

bool Localization::Apply(eng::ui::Text& label, const std::string& key) {
  std::optional<std::string> word = Translate(key);
  // Leaving before either assignment keeps text and font paired: the label has both from the scene
  // or both from here.
  if (!word) return false;
  label.SetText(*word);
  label.font = SystemFont();
  return true;
}

std::shared_ptr<eng::ui::Font> Localization::GetFont(SystemLanguage language) {
  // The font list is read once, on the first call; fonts added after that are not found.
  static const std::vector<std::shared_ptr<eng::ui::Font>> fonts = eng::ui::Font::All();
  // The match is exact and case-sensitive, so a font's name must equal the language's name as
  // LanguageName spells it.
  const std::string wanted(eng::SystemInfo::LanguageName(language));
  for (const auto& font : fonts)
    if (font && font->name() == wanted) return font;
  return nullptr;
}

}  // namespace sh
