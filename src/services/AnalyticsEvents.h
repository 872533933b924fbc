// The analytics vocabulary: event names and parameter names, as the services receive them.
#pragma once

namespace pellimo {

// Holds the fixed strings for events and their parameters in two structs that are used without
// creating an object. The strings, not the constants' names, are what leaves the game: a constant
// can be renamed freely, but an edited string reaches a service as a different event or parameter.
// The values are plain character pointers, so compare their text, since == would compare
// addresses.
struct AnalyticsEvents {
    static constexpr const char* EVENT = "event";
    static constexpr const char* GAME_LAUNCH = "game_launch";
    static constexpr const char* GAME_EXIT = "game_exit";
    static constexpr const char* ADS_LAUNCH = "ads_launch";
    static constexpr const char* ADS_SHOW_FAILED = "ads_show_failed";
    static constexpr const char* ADS_WATCHED = "ads_watched";
    static constexpr const char* SHOP_OPEN = "shop_open";
    static constexpr const char* SETTINGS_OPEN = "settings_open";
    static constexpr const char* CLAIM_X3_BUTTON_CLICK = "claim_x3_button_click";
    static constexpr const char* COINS_UNLOCK_RANDOM_BUTTON_CLICK = "coins_unlock_random_button_click";
    static constexpr const char* ADS_UNLOCK_RANDOM_BUTTON_CLICK = "ads_unlock_random_button_click";
    static constexpr const char* PURCHASE_LADLE_SHAPE_BUTTON_CLICK = "purchase_ladle_shape_button_click";
    static constexpr const char* BONUS_LEVEL_COMPLETE_SCREEN_OPEN = "bonus_level_complete_screen_open";
    // The string is not the constant's name in lower case, so look for the string itself when
    // matching received data.
    static constexpr const char* BONUS_LEVEL_COMPLETE_SCREEN_CONTINUE_CLICK = "bonus_level_screen_continue_button_click";
    static constexpr const char* LEVEL_COMPLETE_SCREEN_OPEN = "level_complete_screen_open";
    static constexpr const char* LEVEL_FAILED_SCREEN_OPEN = "level_failed_screen_open";
    static constexpr const char* WAVE_SPAWN = "wave_spawn";
    static constexpr const char* CLAIM_BONUS_BUTTON_CLICK = "claim_bonus_button_click";
};

// Keys for the values sent along with an event. They are kept apart from the event names, so a key
// and an event may share a word without clashing in code.
struct AnalyticsParameters {
    static constexpr const char* DATE_TIME = "date_time";
    static constexpr const char* PLAYER_LEVEL = "player_level";
    static constexpr const char* LEVEL_ID = "level_id";
    // Three separate coin keys exist: this total, the level's own coins, and the level's coins
    // with the bonus included.
    static constexpr const char* TOTAL_COINS_EARNED = "total_coins_earned";
    static constexpr const char* LEVEL_COINS_EARNED = "level_coins_earned";
    static constexpr const char* LEVEL_COINS_WITH_BONUS_EARNED = "level_coins_with_bonus_earned";
    static constexpr const char* ADS_TYPE = "ads_type";
    // The string drops the "is" of the constant's name, as the sound key below does.
    static constexpr const char* IS_VIBRATION_ON = "vibration_on";
    static constexpr const char* IS_SOUND_ON = "sound_on";
    static constexpr const char* COLLECTED_HUMANS_AMOUNT = "collected_humans";
    static constexpr const char* WAVE = "wave";
    static constexpr const char* SELECTED_HUMAN_SKIN = "selected_human_skin";
    static constexpr const char* SELECTED_LADLE_SKIN = "selected_shape_skin";
    static constexpr const char* SELECTED_LADLE_SHAPE = "selected_shape_shape";
    // The three purchase keys match the three counts that AnalyticsManager adds to its calls.
    static constexpr const char* PURCHASED_HUMAN_SKINS_COUNT = "purchased_human_skins_count";
    static constexpr const char* PURCHASED_LADLE_SKINS_COUNT = "purchased_ladle_skins_count";
    static constexpr const char* PURCHASED_LADLE_SHAPES_COUNT = "purchased_ladle_shapes_count";
    static constexpr const char* ASSET_TYPE = "asset_type";
};

}  // namespace pellimo
