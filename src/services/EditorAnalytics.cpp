// EditorAnalytics: the text blocks of the development log.
#include "services/EditorAnalytics.h"

#include "engine/core/Log.h"
#include "services/AnalyticsEvents.h"

namespace pellimo {
namespace {

using P = AnalyticsParameters;
using E = AnalyticsEvents;

// Takes 64 bits, so the int32_t levels, coins and counts passed in widen without loss.
std::string N(int64_t v) { return std::to_string(v); }
// The capitalised words are part of the text format; EventLogAnalytics sends the same flags as 1
// and 0 instead.
std::string B(bool v) { return v ? "True" : "False"; }
// Turns the result of NameOf into an owned std::string, because the value half of an Entry is a
// std::string while its name half is only a view.
template <class Enum>
std::string Name(Enum value, const char* param) {
    return std::string(NameOf(value, param));
}

}  // namespace

// A null storage is accepted and makes SavedLevel return 1. A non-null one must outlive this
// object, since it is kept as a raw pointer and read at the time of an event.
EditorAnalytics::EditorAnalytics(const IPlayerProgressRepository* storage, const std::filesystem::path& dataFolder)
    : storage_(storage), file_(dataFolder / "analytics" / "editor.jsonl") {}

// Adds one to the saved LevelId, so a saved 4 is logged as 5. Without storage the result is 1, the
// same as for a saved LevelId of 0. Level arguments passed in by callers are written as they come,
// without this step.
int32_t EditorAnalytics::SavedLevel() const { return storage_ ? storage_->LevelId() + 1 : 1; }

// The Log methods all end here. The block is built in text_, wrapped as a JSON object in line_,
// appended to the file and then offered to the debug log. Entries appear in the order given, so
// the order of the braces in each caller is the order of the printed lines.
void EditorAnalytics::Write(std::string_view event, const std::vector<Entry>& entries) {
    // Assignment discards the previous event's block; the steps after it only append, so this has
    // to come first.
    text_ = "EVENT LOGGED\n\n";
    text_ += E::EVENT;
    text_ += ": ";
    text_ += event;
    // The line break goes before each pair, not after it. With the single entry wave = 3 the block
    // ends in "wave: 3" with no trailing break, and with no entries it would end at the event
    // name.
    for (const Entry& e : entries) {
        text_.push_back('\n');
        text_ += e.first;
        text_ += ": ";
        text_ += e.second;
    }
    // Assignment again, to drop the previous record before the new one is put together.
    line_ = "{\"tag\":";
    engine::sdk::AppendJsonString(line_, TAG);
    line_ += ",\"text\":";
    // The block contains line breaks, which JSON does not allow raw inside a string, so it must go
    // through AppendJsonString and cannot be appended directly.
    engine::sdk::AppendJsonString(line_, text_);
    line_.push_back('}');
    file_.Append(line_);
    // The level is tested first so that the joined string is not built when debug lines are off.
    // The file record above is written whatever the log level.
    if (engine::Log::MinimumLevel() <= engine::LogLevel::DEBUG) engine::Log::Debug(std::string(TAG) + ": " + text_);
}

// hs, ls and lsh are the human skin, ladle skin and ladle shape counts. They are neighbouring
// arguments of one type, so a swapped pair would compile and log under the wrong names.
void EditorAnalytics::LogGameLaunch(int32_t level, int32_t coins, int32_t hs, int32_t ls, int32_t lsh) {
    Write(E::GAME_LAUNCH, {{P::PLAYER_LEVEL, N(level)}, {P::TOTAL_COINS_EARNED, N(coins)},
                           {P::PURCHASED_HUMAN_SKINS_COUNT, N(hs)}, {P::PURCHASED_LADLE_SKINS_COUNT, N(ls)},
                           {P::PURCHASED_LADLE_SHAPES_COUNT, N(lsh)}});
}

// Has the same five fields as the launch event; only the event name differs.
void EditorAnalytics::LogGameQuit(int32_t level, int32_t coins, int32_t hs, int32_t ls, int32_t lsh) {
    Write(E::GAME_EXIT, {{P::PLAYER_LEVEL, N(level)}, {P::TOTAL_COINS_EARNED, N(coins)},
                         {P::PURCHASED_HUMAN_SKINS_COUNT, N(hs)}, {P::PURCHASED_LADLE_SKINS_COUNT, N(ls)},
                         {P::PURCHASED_LADLE_SHAPES_COUNT, N(lsh)}});
}

// Carries the ad type alone, without the player level that the watched and failed events add.
void EditorAnalytics::LogAdsLaunch(AdsType type) { Write(E::ADS_LAUNCH, {{P::ADS_TYPE, Name(type, "type")}}); }

void EditorAnalytics::LogShopOpen(int32_t level, int32_t coins, int32_t hs, int32_t ls, int32_t lsh) {
    Write(E::SHOP_OPEN, {{P::PLAYER_LEVEL, N(level)}, {P::TOTAL_COINS_EARNED, N(coins)},
                         {P::PURCHASED_HUMAN_SKINS_COUNT, N(hs)}, {P::PURCHASED_LADLE_SKINS_COUNT, N(ls)},
                         {P::PURCHASED_LADLE_SHAPES_COUNT, N(lsh)}});
}

// Sound is printed before vibration here, while EventLogAnalytics sends vibration first.
void EditorAnalytics::LogSettingsOpen(bool sound, bool vibration) {
    Write(E::SETTINGS_OPEN, {{P::IS_SOUND_ON, B(sound)}, {P::IS_VIBRATION_ON, B(vibration)}});
}

// The amount including the bonus comes before the plain level amount, both in the arguments and in
// the text.
void EditorAnalytics::LogClaimX3ButtonClick(int32_t level, int32_t withBonus, int32_t levelCoins) {
    Write(E::CLAIM_X3_BUTTON_CLICK, {{P::PLAYER_LEVEL, N(level)}, {P::LEVEL_COINS_WITH_BONUS_EARNED, N(withBonus)},
                                     {P::LEVEL_COINS_EARNED, N(levelCoins)}});
}

// Logs the three purchase counts but no coin total, as the method receives none.
void EditorAnalytics::LogHourlyBonusButtonClick(int32_t level, int32_t hs, int32_t ls, int32_t lsh) {
    Write(E::CLAIM_BONUS_BUTTON_CLICK, {{P::PLAYER_LEVEL, N(level)}, {P::PURCHASED_HUMAN_SKINS_COUNT, N(hs)},
                                        {P::PURCHASED_LADLE_SKINS_COUNT, N(ls)},
                                        {P::PURCHASED_LADLE_SHAPES_COUNT, N(lsh)}});
}

void EditorAnalytics::LogCoinsUnlockRandomButtonClick(int32_t level, int32_t coins, ItemType itemType, int32_t hs,
                                                      int32_t ls, int32_t lsh) {
    // Apart from the event name, this list matches the one for the ads unlock below, so a field
    // added to one probably belongs in both.
    Write(E::COINS_UNLOCK_RANDOM_BUTTON_CLICK,
          {{P::PLAYER_LEVEL, N(level)}, {P::TOTAL_COINS_EARNED, N(coins)}, {P::ASSET_TYPE, Name(itemType, "itemType")},
           {P::PURCHASED_HUMAN_SKINS_COUNT, N(hs)}, {P::PURCHASED_LADLE_SKINS_COUNT, N(ls)},
           {P::PURCHASED_LADLE_SHAPES_COUNT, N(lsh)}});
}

void EditorAnalytics::LogAdsUnlockRandomButtonClick(int32_t level, int32_t coins, ItemType itemType, int32_t hs,
                                                    int32_t ls, int32_t lsh) {
    Write(E::ADS_UNLOCK_RANDOM_BUTTON_CLICK,
          {{P::PLAYER_LEVEL, N(level)}, {P::TOTAL_COINS_EARNED, N(coins)}, {P::ASSET_TYPE, Name(itemType, "itemType")},
           {P::PURCHASED_HUMAN_SKINS_COUNT, N(hs)}, {P::PURCHASED_LADLE_SKINS_COUNT, N(ls)},
           {P::PURCHASED_LADLE_SHAPES_COUNT, N(lsh)}});
}

// The arguments start with the level's coins, but the text starts with the player level and puts
// the level's coins last.
void EditorAnalytics::LogBonusLevelEndScreenOpen(int32_t levelCoins, int32_t totalCoins, int32_t level) {
    Write(E::BONUS_LEVEL_COMPLETE_SCREEN_OPEN, {{P::PLAYER_LEVEL, N(level)}, {P::TOTAL_COINS_EARNED, N(totalCoins)},
                                                {P::LEVEL_COINS_EARNED, N(levelCoins)}});
}

void EditorAnalytics::LogBonusLevelContinueButtonClick(int32_t levelCoins, int32_t totalCoins, int32_t level) {
    Write(E::BONUS_LEVEL_COMPLETE_SCREEN_CONTINUE_CLICK,
          {{P::PLAYER_LEVEL, N(level)}, {P::TOTAL_COINS_EARNED, N(totalCoins)}, {P::LEVEL_COINS_EARNED, N(levelCoins)}});
}

// The level id arrives last, after the counts, and is a separate field from the player level.
void EditorAnalytics::LogLevelCompleteScreenOpen(int32_t levelCoins, int32_t totalCoins, int32_t level, int32_t hs,
                                                 int32_t ls, int32_t lsh, int32_t levelId) {
    Write(E::LEVEL_COMPLETE_SCREEN_OPEN,
          {{P::PLAYER_LEVEL, N(level)}, {P::TOTAL_COINS_EARNED, N(totalCoins)}, {P::LEVEL_COINS_EARNED, N(levelCoins)},
           {P::PURCHASED_HUMAN_SKINS_COUNT, N(hs)}, {P::PURCHASED_LADLE_SKINS_COUNT, N(ls)},
           {P::PURCHASED_LADLE_SHAPES_COUNT, N(lsh)}, {P::LEVEL_ID, N(levelId)}});
}

void EditorAnalytics::LogLevelFailedScreenOpen(int32_t totalCoins, int32_t level, int32_t collected, int32_t wave,
                                               int32_t levelId) {
    Write(E::LEVEL_FAILED_SCREEN_OPEN,
          {{P::PLAYER_LEVEL, N(level)}, {P::TOTAL_COINS_EARNED, N(totalCoins)}, {P::COLLECTED_HUMANS_AMOUNT, N(collected)},
           {P::WAVE, N(wave)}, {P::LEVEL_ID, N(levelId)}});
}

// The wave is the first field, and the three selections are printed by name, not by number.
void EditorAnalytics::LogWaveSpawned(int32_t wave, HumanSkin humanSkin, LadleSkin ladleSkin, LadleShape ladleShape,
                                     int32_t level, int32_t levelId) {
    Write(E::WAVE_SPAWN, {{P::WAVE, N(wave)}, {P::SELECTED_HUMAN_SKIN, Name(humanSkin, "humanSkin")},
                          {P::SELECTED_LADLE_SKIN, Name(ladleSkin, "ladleSkin")},
                          {P::SELECTED_LADLE_SHAPE, Name(ladleShape, "ladleShape")}, {P::PLAYER_LEVEL, N(level)},
                          {P::LEVEL_ID, N(levelId)}});
}

// The caller gives no level, so it is read from storage at this moment through SavedLevel.
void EditorAnalytics::LogUserWatchedAds(AdsType type) {
    Write(E::ADS_WATCHED, {{P::ADS_TYPE, Name(type, "type")}, {P::PLAYER_LEVEL, N(SavedLevel())}});
}

void EditorAnalytics::LogAdsShowFailed(AdsType type) {
    Write(E::ADS_SHOW_FAILED, {{P::ADS_TYPE, Name(type, "type")}, {P::PLAYER_LEVEL, N(SavedLevel())}});
}

// Of the purchase counts only the ladle shapes are passed and logged.
void EditorAnalytics::LogLadleShapePurchase(int32_t level, int32_t coins, int32_t lsh) {
    Write(E::PURCHASE_LADLE_SHAPE_BUTTON_CLICK, {{P::PLAYER_LEVEL, N(level)}, {P::TOTAL_COINS_EARNED, N(coins)},
                                                 {P::PURCHASED_LADLE_SHAPES_COUNT, N(lsh)}});
}

}  // namespace pellimo
