// The labels of the main menu in the three languages the game is shown in. The level names come
// from the game's word tables (Localization); these are the menu's own buttons and captions.
#include <array>
#include <map>

#include "content/menu/Menu.h"
#include "engine/platform/SystemInfo.h"

namespace content::menu {
namespace {

// One caption: the lookup key, then its English, Russian and Chinese texts. The table below fills
// these fields by position, so their order must not change alone.
struct Row {
  const char* key;
  const char* en;
  const char* ru;
  const char* zh;
};

// The size must match the number of rows: a row left unfilled would hold a null key, which the
// string comparison in MenuText cannot take.
const std::array<Row, 12> kRows = {{
    {"title", "STICKMAN HURTLE", "STICKMAN HURTLE", "火柴人飞跃"},
    {"play", "PLAY", "ИГРАТЬ", "开始"},
    {"options", "OPTIONS", "НАСТРОЙКИ", "设置"},
    {"social", "COMMUNITY", "СООБЩЕСТВО", "社区"},
    {"video", "+500 $ VIDEO", "+500 $ ВИДЕО", "+500 $ 视频"},
    {"levels", "CHOOSE A LEVEL", "ВЫБЕРИТЕ УРОВЕНЬ", "选择关卡"},
    {"hint", "Drag to choose, tap the middle level to play", "Листайте и нажмите на уровень в центре",
     "拖动选择，点击中间的关卡开始"},
    {"back", "BACK", "НАЗАД", "返回"},
    {"sound", "SOUND", "ЗВУК", "声音"},
    {"blood", "BLOOD", "КРОВЬ", "血液"},
    {"camera", "CAMERA SIZE", "РАЗМЕР КАМЕРЫ", "镜头大小"},
    {"close", "CLOSE", "ЗАКРЫТЬ", "关闭"},
}};

// Indexed by level ID from zero, so ID 0 is "First blood" and ID 19 is "Head on"; moving an entry
// renames levels.
const std::array<const char*, 20> kLevelNames = {
    "First blood", "Boxes",        "Basketball", "Pyramid",       "Stickman wall", "Football",   "Kamikaze",
    "Darts",       "Rings",        "Puppets",    "Burning rings", "Ignite!",       "Slam dunk",  "Bowling",
    "Yacht",       "Knockdown",    "Cage",       "Devil's face",  "Labyrinth",     "Head on"};

}  // namespace

// Scans the rows for the key; any language but Russian and Chinese gets English, and an unknown
// key comes back unchanged.
std::string MenuText(const std::string& key) {
  const eng::SystemLanguage language = eng::SystemInfo::Language();
  for (const Row& r : kRows) {
    if (key != r.key) continue;
    if (language == eng::SystemLanguage::Russian) return r.ru;
    if (language == eng::SystemLanguage::Chinese) return r.zh;
    return r.en;
  }
  return key;
}

// The range is checked before the cast, since a negative ID would turn into a huge index. IDs past
// the table get a one-based number: 20 gives "Level 21".
std::string LevelDisplayName(int levelID) {
  if (levelID >= 0 && levelID < static_cast<int>(kLevelNames.size())) return kLevelNames[static_cast<size_t>(levelID)];
  return "Level " + std::to_string(levelID + 1);
}

}  // namespace content::menu
