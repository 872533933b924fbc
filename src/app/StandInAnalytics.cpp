// The stand-in analytics: one line per event.
#include "app/StandInAnalytics.h"

#include "engine/core/Log.h"

namespace pellimo::app {

// Takes an int32_t, so the bools of LogSettingsOpen convert on the way in and come out as 1 or 0.
static std::string N(int32_t v) {
    return std::to_string(v);
}

// Takes the line by value and moves it into lines_ as the last step; the log call has to come
// first, because the string is given up by the move.
void StandInAnalytics::Add(std::string line) {
    engine::Log::Debug("analytics: " + line);
    lines_.push_back(std::move(line));
}

void StandInAnalytics::LogGameLaunch(int32_t level, int32_t coins) {
    Add("game_launch level=" + N(level) + " coins=" + N(coins));
}
void StandInAnalytics::LogGameQuit(int32_t level, int32_t coins) {
    Add("game_exit level=" + N(level) + " coins=" + N(coins));
}
// With sound on and vibration off the line reads "settings_open sound=1 vibration=0".
void StandInAnalytics::LogSettingsOpen(bool sound, bool vibration) {
    Add("settings_open sound=" + N(sound) + " vibration=" + N(vibration));
}
void StandInAnalytics::LogClaimX3ButtonClick(int32_t level, int32_t withBonus, int32_t earned) {
    Add("claim_x3_button_click level=" + N(level) + " withBonus=" + N(withBonus) +
        " earned=" + N(earned));
}
void StandInAnalytics::LogHourlyBonusButtonClick(int32_t level) {
    Add("claim_bonus_button_click level=" + N(level));
}
// The line's order differs from the parameters': (15, 200, 10) gives level=10, total=200,
// levelCoins=15. All three are int32_t, so the compiler does not notice swapped arguments.
void StandInAnalytics::LogBonusLevelEndScreenOpen(int32_t levelCoins, int32_t totalCoins,
                                                  int32_t level) {
    Add("bonus_level_complete_screen_open level=" + N(level) + " total=" + N(totalCoins) +
        " levelCoins=" + N(levelCoins));
}
void StandInAnalytics::LogBonusLevelContinueButtonClick(int32_t levelCoins, int32_t totalCoins,
                                                        int32_t level) {
    Add("bonus_level_screen_continue_button_click level=" + N(level) + " total=" + N(totalCoins) +
        " levelCoins=" + N(levelCoins));
}

}  // namespace pellimo::app
