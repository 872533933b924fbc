// EventLogAnalytics: the catalogue's parameter lists, in the event-log order.
#include "services/EventLogAnalytics.h"

#include <string>

#include "services/AnalyticsEvents.h"

namespace pellimo {
namespace {

using engine::sdk::EventParameter;
using P = AnalyticsParameters;
using E = AnalyticsEvents;

// Makes an owned string from the result of NameOf, for use as the value of a text parameter.
template <class Enum>
std::string Name(Enum value, const char* param) {
    return std::string(NameOf(value, param));
}

}  // namespace

// service is held by reference and must outlive this object, as must a non-null storage. now must
// hold a callable, because invoking an empty std::function throws std::bad_function_call, and the
// events with a date call it unchecked.
EventLogAnalytics::EventLogAnalytics(const IPlayerProgressRepository* storage, engine::sdk::EventLogService& service,
                                     Clock now)
    : storage_(storage), service_(service), now_(std::move(now)) {}

// This and the two helpers below tie each count to its parameter name in one place, so the events
// that report purchases cannot differ in the name they use.
EventParameter EventLogAnalytics::GetPurchasedHumansSkinsCountParameter(int32_t count) {
    return EventParameter::Int(P::PURCHASED_HUMAN_SKINS_COUNT, count);
}
EventParameter EventLogAnalytics::GetPurchasedLadleSkinsCountParameter(int32_t count) {
    return EventParameter::Int(P::PURCHASED_LADLE_SKINS_COUNT, count);
}
EventParameter EventLogAnalytics::GetPurchasedLadleShapesCountParameter(int32_t count) {
    return EventParameter::Int(P::PURCHASED_LADLE_SHAPES_COUNT, count);
}

// Sends the list the caller has just put in params_, then empties it. A method must therefore fill
// params_ before calling Send, and a second Send without refilling would pass an empty list.
// Clearing keeps the vector's capacity for the next event.
void EventLogAnalytics::Send(std::string_view name) {
    service_.LogEvent(name, params_);
    params_.clear();
}

// A saved LevelId of 4 gives 5, and missing storage gives 1. Only the watched and failed ad events
// use it; the others send the level they are handed.
int32_t EventLogAnalytics::SavedLevel() const { return storage_ ? storage_->LevelId() + 1 : 1; }

// The time is read from the clock while the list is built, so it marks the moment of this call.
void EventLogAnalytics::LogGameLaunch(int32_t level, int32_t coins, int32_t hs, int32_t ls, int32_t lsh) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level), EventParameter::Int(P::TOTAL_COINS_EARNED, coins),
               EventParameter::Int(P::DATE_TIME, now_()), GetPurchasedHumansSkinsCountParameter(hs),
               GetPurchasedLadleSkinsCountParameter(ls), GetPurchasedLadleShapesCountParameter(lsh)};
    // Uses the service's own constant, where EditorAnalytics writes GAME_LAUNCH from the
    // catalogue.
    Send(engine::sdk::EventLogService::kAppOpenEvent);
}

// The date stands second here but third in the launch event. The lists are ordered event by event,
// so they should not be merged into one shared helper without keeping that difference.
void EventLogAnalytics::LogGameQuit(int32_t level, int32_t coins, int32_t hs, int32_t ls, int32_t lsh) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level), EventParameter::Int(P::DATE_TIME, now_()),
               EventParameter::Int(P::TOTAL_COINS_EARNED, coins), GetPurchasedHumansSkinsCountParameter(hs),
               GetPurchasedLadleSkinsCountParameter(ls), GetPurchasedLadleShapesCountParameter(lsh)};
    Send(E::GAME_EXIT);
}

// Only the ad type is sent; neither level nor date is added.
void EventLogAnalytics::LogAdsLaunch(AdsType type) {
    params_ = {EventParameter::Text(P::ADS_TYPE, Name(type, "type"))};
    Send(E::ADS_LAUNCH);
}

// Sends the launch event's fields without the date.
void EventLogAnalytics::LogShopOpen(int32_t level, int32_t coins, int32_t hs, int32_t ls, int32_t lsh) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level), EventParameter::Int(P::TOTAL_COINS_EARNED, coins),
               GetPurchasedHumansSkinsCountParameter(hs), GetPurchasedLadleSkinsCountParameter(ls),
               GetPurchasedLadleShapesCountParameter(lsh)};
    Send(E::SHOP_OPEN);
}

void EventLogAnalytics::LogSettingsOpen(bool sound, bool vibration) {
    // Vibration goes first although sound is the first argument. The flags become integers, so
    // sound on with vibration off is sent as 0, then 1.
    params_ = {EventParameter::Int(P::IS_VIBRATION_ON, vibration ? 1 : 0),
               EventParameter::Int(P::IS_SOUND_ON, sound ? 1 : 0)};
    Send(E::SETTINGS_OPEN);
}

// Both amounts are sent as given; nothing here checks that the one with the bonus is the larger.
void EventLogAnalytics::LogClaimX3ButtonClick(int32_t level, int32_t withBonus, int32_t levelCoins) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level),
               EventParameter::Int(P::LEVEL_COINS_WITH_BONUS_EARNED, withBonus),
               EventParameter::Int(P::LEVEL_COINS_EARNED, levelCoins)};
    Send(E::CLAIM_X3_BUTTON_CLICK);
}

// No coin total is sent, since the method is not given one.
void EventLogAnalytics::LogHourlyBonusButtonClick(int32_t level, int32_t hs, int32_t ls, int32_t lsh) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level), GetPurchasedHumansSkinsCountParameter(hs),
               GetPurchasedLadleSkinsCountParameter(ls), GetPurchasedLadleShapesCountParameter(lsh)};
    Send(E::CLAIM_BONUS_BUTTON_CLICK);
}

void EventLogAnalytics::LogCoinsUnlockRandomButtonClick(int32_t level, int32_t coins, ItemType itemType, int32_t hs,
                                                        int32_t ls, int32_t lsh) {
    // The item type goes out as its name, between the coin total and the purchase counts. The ads
    // unlock below uses the same list under another event name.
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level), EventParameter::Int(P::TOTAL_COINS_EARNED, coins),
               EventParameter::Text(P::ASSET_TYPE, Name(itemType, "itemType")),
               GetPurchasedHumansSkinsCountParameter(hs), GetPurchasedLadleSkinsCountParameter(ls),
               GetPurchasedLadleShapesCountParameter(lsh)};
    Send(E::COINS_UNLOCK_RANDOM_BUTTON_CLICK);
}

void EventLogAnalytics::LogAdsUnlockRandomButtonClick(int32_t level, int32_t coins, ItemType itemType, int32_t hs,
                                                      int32_t ls, int32_t lsh) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level), EventParameter::Int(P::TOTAL_COINS_EARNED, coins),
               EventParameter::Text(P::ASSET_TYPE, Name(itemType, "itemType")),
               GetPurchasedHumansSkinsCountParameter(hs), GetPurchasedLadleSkinsCountParameter(ls),
               GetPurchasedLadleShapesCountParameter(lsh)};
    Send(E::ADS_UNLOCK_RANDOM_BUTTON_CLICK);
}

// The order changes on the way out: the arguments are level coins, total coins and level, while
// the parameters are level, total coins and level coins.
void EventLogAnalytics::LogBonusLevelEndScreenOpen(int32_t levelCoins, int32_t totalCoins, int32_t level) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level), EventParameter::Int(P::TOTAL_COINS_EARNED, totalCoins),
               EventParameter::Int(P::LEVEL_COINS_EARNED, levelCoins)};
    Send(E::BONUS_LEVEL_COMPLETE_SCREEN_OPEN);
}

// Same parameters and order as the end screen event above, so the two differ only by event name.
void EventLogAnalytics::LogBonusLevelContinueButtonClick(int32_t levelCoins, int32_t totalCoins, int32_t level) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level), EventParameter::Int(P::TOTAL_COINS_EARNED, totalCoins),
               EventParameter::Int(P::LEVEL_COINS_EARNED, levelCoins)};
    Send(E::BONUS_LEVEL_COMPLETE_SCREEN_CONTINUE_CLICK);
}

// The longest list, with eight parameters. The date sits between the level's coins and the
// purchase counts, and the level id closes the list.
void EventLogAnalytics::LogLevelCompleteScreenOpen(int32_t levelCoins, int32_t totalCoins, int32_t level, int32_t hs,
                                                   int32_t ls, int32_t lsh, int32_t levelId) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level), EventParameter::Int(P::TOTAL_COINS_EARNED, totalCoins),
               EventParameter::Int(P::LEVEL_COINS_EARNED, levelCoins), EventParameter::Int(P::DATE_TIME, now_()),
               GetPurchasedHumansSkinsCountParameter(hs), GetPurchasedLadleSkinsCountParameter(ls),
               GetPurchasedLadleShapesCountParameter(lsh), EventParameter::Int(P::LEVEL_ID, levelId)};
    Send(E::LEVEL_COMPLETE_SCREEN_OPEN);
}

// The date comes right after the player level, ahead of the coins, unlike in the level complete
// event. No purchase counts are sent.
void EventLogAnalytics::LogLevelFailedScreenOpen(int32_t totalCoins, int32_t level, int32_t collected, int32_t wave,
                                                 int32_t levelId) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level), EventParameter::Int(P::DATE_TIME, now_()),
               EventParameter::Int(P::TOTAL_COINS_EARNED, totalCoins),
               EventParameter::Int(P::COLLECTED_HUMANS_AMOUNT, collected), EventParameter::Int(P::WAVE, wave),
               EventParameter::Int(P::LEVEL_ID, levelId)};
    Send(E::LEVEL_FAILED_SCREEN_OPEN);
}

void EventLogAnalytics::LogWaveSpawned(int32_t wave, HumanSkin humanSkin, LadleSkin ladleSkin, LadleShape ladleShape,
                                       int32_t level, int32_t levelId) {
    // The wave is sent as text here, so wave 3 becomes "3", while the failed screen event above
    // sends the same parameter name as an integer. Changing either alters the type stored for that
    // event.
    params_ = {EventParameter::Text(P::WAVE, std::to_string(wave)),
               EventParameter::Text(P::SELECTED_HUMAN_SKIN, Name(humanSkin, "humanSkin")),
               EventParameter::Text(P::SELECTED_LADLE_SKIN, Name(ladleSkin, "ladleSkin")),
               EventParameter::Text(P::SELECTED_LADLE_SHAPE, Name(ladleShape, "ladleShape")),
               EventParameter::Int(P::PLAYER_LEVEL, level), EventParameter::Int(P::DATE_TIME, now_()),
               EventParameter::Int(P::LEVEL_ID, levelId)};
    Send(E::WAVE_SPAWN);
}

// The level comes first and the ad type second; the failed event below has them the other way
// round.
void EventLogAnalytics::LogUserWatchedAds(AdsType type) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, SavedLevel()), EventParameter::Text(P::ADS_TYPE, Name(type, "type"))};
    Send(E::ADS_WATCHED);
}

void EventLogAnalytics::LogAdsShowFailed(AdsType type) {
    params_ = {EventParameter::Text(P::ADS_TYPE, Name(type, "type")), EventParameter::Int(P::PLAYER_LEVEL, SavedLevel())};
    Send(E::ADS_SHOW_FAILED);
}

// Sends only the ladle shape count, the one purchase count this method receives.
void EventLogAnalytics::LogLadleShapePurchase(int32_t level, int32_t coins, int32_t lsh) {
    params_ = {EventParameter::Int(P::PLAYER_LEVEL, level), EventParameter::Int(P::TOTAL_COINS_EARNED, coins),
               GetPurchasedLadleShapesCountParameter(lsh)};
    Send(E::PURCHASE_LADLE_SHAPE_BUTTON_CLICK);
}

}  // namespace pellimo
