#pragma once
// Every key the game keeps in the persistent preferences store, in one place. Readers and writers
// take the key and its default from here; composed keys are built by the functions below (plain
// concatenation, numbers in decimal without padding or sign: level 7 is "level_progress7").
//
//   key                                   type   default  meaning
//   money                                 int    0        the money balance
//   sound-on                              int    1        1 sound on, 0 off
//   blood-enabled                         int    0        1 blood particles on, 0 off
//   entered-game                          int    0        program starts that reached the menu
//   camera-size                           float  10       preferred orthographic half-height
//   ramp-height                           float  0.5      ramp height, 0..1 of its range
//   distance-percent                      float  0.5      start distance, 0..1 (saved, unused)
//   level_progress<i>                     int    0        1 = level i bought (level 0 always open)
//   rewarded_money                        int    -        a quarter of the entered level's price
//   composition-id                        int    0        chosen vehicle preset
//   use-nitro                             int    0        1 = the chosen vehicle fires nitro
//   use-nitro<v>                          int    0        1 = nitro switched on for vehicle v
//   vehicle_nitro_purchased<v>            int    0        1 = nitro bought for vehicle v
//   vehicle_purchase_<name>               int    0        0 no, 1 bought, 2 bought and in use
//   equiped<unit>                         int    0        id of the item worn in an outfit unit
//   state_<unit>_<id>                     int    0        0 locked, 1 bought, 2 worn
//   BGM_TYPE                              int    1        1 background music on, 0 off
//   BGM_VOLUME_TYPE                       int    6        music volume step 0..10
//   best_money<i>                         int    0        most money one run of level i earned
//   best_distance<i>                      float  0        farthest distance of a run of level i, m
//   best_air_time<i>                      float  0        longest air time of a run of level i, s
//
// Readers compare flags with 1, so an unexpected value such as a "sound-on" of 2 counts as off.
#include <string>
#include <string_view>

namespace sh::keys {

// Plain keys
inline constexpr const char* money = "money";
inline constexpr const char* sound_on = "sound-on";
inline constexpr const char* blood_enabled = "blood-enabled";
inline constexpr const char* entered_game = "entered-game";
inline constexpr const char* camera_size = "camera-size";
inline constexpr const char* ramp_height = "ramp-height";
inline constexpr const char* distance_percent = "distance-percent";
inline constexpr const char* rewarded_money = "rewarded_money";
inline constexpr const char* composition_id = "composition-id";
inline constexpr const char* use_nitro = "use-nitro";
inline constexpr const char* bgm_type = "BGM_TYPE";
inline constexpr const char* bgm_volume_type = "BGM_VOLUME_TYPE";

// Prefixes of the composed keys
inline constexpr const char* level_progress_prefix = "level_progress";
inline constexpr const char* vehicle_nitro_purchased_prefix = "vehicle_nitro_purchased";
inline constexpr const char* vehicle_purchase_prefix = "vehicle_purchase_";
inline constexpr const char* equiped_prefix = "equiped";
inline constexpr const char* state_prefix = "state_";
inline constexpr const char* best_money_prefix = "best_money";
inline constexpr const char* best_distance_prefix = "best_distance";
inline constexpr const char* best_air_time_prefix = "best_air_time";

// Defaults when a key is missing
namespace defaults {
inline constexpr int money = 0;
inline constexpr int sound_on = 1;
inline constexpr int blood_enabled = 0;
inline constexpr int entered_game = 0;
inline constexpr float camera_size = 10.f;
inline constexpr float ramp_height = 0.5f;
inline constexpr float distance_percent = 0.5f;
inline constexpr int level_progress = 0;
inline constexpr int composition_id = 0;
inline constexpr int use_nitro = 0;
inline constexpr int vehicle_nitro_purchased = 0;
inline constexpr int vehicle_purchase = 0;
inline constexpr int equiped = 0;
inline constexpr int item_state = 0;
inline constexpr int bgm_type = 1;
inline constexpr int bgm_volume_type = 6;
inline constexpr int best_money = 0;
inline constexpr float best_distance = 0.f;
inline constexpr float best_air_time = 0.f;
}  // namespace defaults

// What the readers can use of the saved floats; a value outside is clamped when read (with a
// log line), so that a damaged or hand-edited file cannot blank the view or bend the ramp.
namespace limits {
inline constexpr float camera_size_min = 2.f;
inline constexpr float camera_size_max = 30.f;
inline constexpr float percent_min = 0.f;  // ramp-height, distance-percent
inline constexpr float percent_max = 1.f;
// The best scores: a run pays at most the whole balance range, flies at most a few kilometres
// and stays in the air at most an hour (a run ends long before).
inline constexpr int best_money_max = 2147483647;
inline constexpr float best_distance_max = 100000.f;
inline constexpr float best_air_time_max = 3600.f;
}  // namespace limits

// Values of "vehicle_purchase_<name>"
inline constexpr int vehicle_not_bought = 0;
inline constexpr int vehicle_bought = 1;
inline constexpr int vehicle_in_use = 2;

// Values of "state_<unit>_<id>"
inline constexpr int item_locked = 0;
inline constexpr int item_bought = 1;
inline constexpr int item_worn = 2;

// "level_progress" + level index (0..19)
inline std::string level_progress(int levelIndex) { return level_progress_prefix + std::to_string(levelIndex); }
// "use-nitro" + vehicle index
inline std::string use_nitro_of(int vehicleIndex) { return use_nitro + std::to_string(vehicleIndex); }
// "vehicle_nitro_purchased" + vehicle index
inline std::string vehicle_nitro_purchased(int vehicleIndex) {
  return vehicle_nitro_purchased_prefix + std::to_string(vehicleIndex);
}
// "vehicle_purchase_" + vehicle name
inline std::string vehicle_purchase(std::string_view vehicleName) {
  return vehicle_purchase_prefix + std::string(vehicleName);
}
// "equiped" + outfit unit name
inline std::string equiped(std::string_view unitName) { return equiped_prefix + std::string(unitName); }
// "state_" + unit name + "_" + item id
inline std::string item_state(std::string_view unitName, int itemId) {
  return state_prefix + std::string(unitName) + "_" + std::to_string(itemId);
}

// "best_money" / "best_distance" / "best_air_time" + level index
inline std::string best_money(int levelIndex) { return best_money_prefix + std::to_string(levelIndex); }
inline std::string best_distance(int levelIndex) { return best_distance_prefix + std::to_string(levelIndex); }
inline std::string best_air_time(int levelIndex) { return best_air_time_prefix + std::to_string(levelIndex); }

}  // namespace sh::keys
