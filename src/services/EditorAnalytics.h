// EditorAnalytics: every event as a text block for the development log,
//     EVENT LOGGED
//
//     event: wave_spawn
//     wave: 3
//     …
// (lines joined by "\n"; integers in decimal, booleans "True"/"False", enumerations by name).
// Each block is one line {"tag":"EditorAnalytics","text":…} of `<data>/analytics/editor.jsonl`
// and a debug line of the log (shown with --verbose).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sdk/JsonLines.h"
#include "services/Analytics.h"
#include "storage/IPlayerProgressRepository.h"

namespace pellimo {

// Each override turns its arguments into name and text pairs and passes them to Write, which alone
// touches the file and the log. The two buffers are shared by all events and nothing here locks
// them, so calls must not overlap.
class EditorAnalytics final : public Analytics {
  public:
    // Used twice by Write: as the "tag" value of the file record and as the prefix of the debug
    // line.
    static constexpr const char* TAG = "EditorAnalytics";
    EditorAnalytics(const IPlayerProgressRepository* storage, const std::filesystem::path& dataFolder);

    // The text of the last event (tests).
    const std::string& LastText() const { return text_; }

    // In this and the other events that take them, the last arguments are counts of purchased
    // items, supplied by the caller and not looked up here.
    void LogGameLaunch(int32_t level, int32_t coinsEarned, int32_t humanSkins, int32_t ladleSkins,
                       int32_t ladleShapes) override;
    void LogGameQuit(int32_t level, int32_t coinsEarned, int32_t humanSkins, int32_t ladleSkins,
                     int32_t ladleShapes) override;
    void LogAdsLaunch(AdsType type) override;
    void LogShopOpen(int32_t level, int32_t coinsEarned, int32_t humanSkins, int32_t ladleSkins,
                     int32_t ladleShapes) override;
    void LogSettingsOpen(bool isSoundEnabled, bool isVibrationEnabled) override;
    void LogClaimX3ButtonClick(int32_t level, int32_t levelWithBonusCoinsEarned, int32_t levelCoinsEarned) override;
    void LogHourlyBonusButtonClick(int32_t level, int32_t humanSkins, int32_t ladleSkins, int32_t ladleShapes) override;
    void LogCoinsUnlockRandomButtonClick(int32_t level, int32_t coinsEarned, ItemType itemType, int32_t humanSkins,
                                         int32_t ladleSkins, int32_t ladleShapes) override;
    void LogAdsUnlockRandomButtonClick(int32_t level, int32_t coinsEarned, ItemType itemType, int32_t humanSkins,
                                       int32_t ladleSkins, int32_t ladleShapes) override;
    // The coin arguments come before the level here, unlike in the launch and shop events.
    void LogBonusLevelEndScreenOpen(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level) override;
    void LogBonusLevelContinueButtonClick(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level) override;
    void LogLevelCompleteScreenOpen(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level, int32_t humanSkins,
                                    int32_t ladleSkins, int32_t ladleShapes, int32_t levelId) override;
    void LogLevelFailedScreenOpen(int32_t totalCoins, int32_t level, int32_t collectedHumansAmount, int32_t wave,
                                  int32_t levelId) override;
    void LogWaveSpawned(int32_t wave, HumanSkin humanSkin, LadleSkin ladleSkin, LadleShape ladleShape, int32_t level,
                        int32_t levelId) override;
    // This event and the failed one below take no level; the implementation gets it from
    // SavedLevel.
    void LogUserWatchedAds(AdsType type) override;
    void LogAdsShowFailed(AdsType type) override;
    void LogLadleShapePurchase(int32_t level, int32_t coinsEarned, int32_t ladleShapes) override;

  private:
    using Entry = std::pair<std::string_view, std::string>;
    // The names in the entries are views, so the text behind them must stay alive until the call
    // returns; the values are owned strings.
    void Write(std::string_view event, const std::vector<Entry>& entries);
    // One more than the saved LevelId, or 1 when there is no storage.
    int32_t SavedLevel() const;

    // Not owned and may be null.
    const IPlayerProgressRepository* storage_;
    engine::sdk::JsonLinesFile file_;
    // Keeps the last block until the next event replaces it, so a reference obtained from LastText
    // shows the newer text after another call.
    std::string text_;
    // The JSON record being built; a member so that its memory can be reused between events.
    std::string line_;
};

}  // namespace pellimo
