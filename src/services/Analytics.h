// Analytics: one analytics back-end, turning the game's seventeen events into its service's form
// (EventLogAnalytics, ProgressionAnalytics, EditorAnalytics). The operations in slot order;
// levels are 1-based level numbers, coins the stored balance unless named otherwise.
#pragma once

#include <cstdint>

#include "services/AdsType.h"
#include "storage/HumanSkin.h"
#include "storage/ItemType.h"
#include "storage/LadleShape.h"
#include "storage/LadleSkin.h"

namespace pellimo {

// Defines the calls through which AnalyticsManager reports to every back-end alike. All of them
// are pure virtual, so a new event must be implemented in each back-end before that can be
// created. The purchase counts are arguments, which spares a back-end from knowing the player's
// storage. Many neighbouring arguments share the type int32_t and their order differs between
// events, so swapped values compile without complaint.
class Analytics {
  public:
    // Virtual, so that a back-end can be destroyed through a pointer to this base.
    virtual ~Analytics() = default;
    virtual void LogGameLaunch(int32_t level, int32_t coinsEarned, int32_t purchasedHumansSkins,
                               int32_t purchasedLadleSkins, int32_t purchasedLadleShapes) = 0;
    virtual void LogGameQuit(int32_t level, int32_t coinsEarned, int32_t purchasedHumansSkins,
                             int32_t purchasedLadleSkins, int32_t purchasedLadleShapes) = 0;
    // AdsController calls this once an ad has been handed to the network or a simulated one
    // starts. A watched ad then also gives LogUserWatchedAds; a skipped rewarded ad gives the
    // launch alone.
    virtual void LogAdsLaunch(AdsType type) = 0;
    virtual void LogShopOpen(int32_t level, int32_t coinsEarned, int32_t purchasedHumansSkins,
                             int32_t purchasedLadleSkins, int32_t purchasedLadleShapes) = 0;
    virtual void LogSettingsOpen(bool isSoundEnabled, bool isVibrationEnabled) = 0;
    // The amount including the bonus comes before the plain level amount.
    virtual void LogClaimX3ButtonClick(int32_t level, int32_t levelWithBonusCoinsEarned,
                                       int32_t levelCoinsEarned) = 0;
    virtual void LogHourlyBonusButtonClick(int32_t level, int32_t purchasedHumansSkins,
                                           int32_t purchasedLadleSkins, int32_t purchasedLadleShapes) = 0;
    // Takes the same arguments as the ads variant below; the way of paying is told only by which
    // of the two is called.
    virtual void LogCoinsUnlockRandomButtonClick(int32_t level, int32_t coinsEarned, ItemType itemType,
                                                 int32_t purchasedHumansSkins, int32_t purchasedLadleSkins,
                                                 int32_t purchasedLadleShapes) = 0;
    virtual void LogAdsUnlockRandomButtonClick(int32_t level, int32_t coinsEarned, ItemType itemType,
                                               int32_t purchasedHumansSkins, int32_t purchasedLadleSkins,
                                               int32_t purchasedLadleShapes) = 0;
    // Here the level comes last, while most events with purchase counts put it first.
    virtual void LogBonusLevelEndScreenOpen(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level) = 0;
    virtual void LogBonusLevelContinueButtonClick(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level) = 0;
    // The levelId follows the three counts, apart from the level number.
    virtual void LogLevelCompleteScreenOpen(int32_t levelCoinsEarned, int32_t totalCoins, int32_t level,
                                            int32_t purchasedHumansSkins, int32_t purchasedLadleSkins,
                                            int32_t purchasedLadleShapes, int32_t levelId) = 0;
    virtual void LogLevelFailedScreenOpen(int32_t totalCoins, int32_t level, int32_t collectedHumansAmount,
                                          int32_t wave, int32_t levelId) = 0;
    // Starts with the wave; level and levelId close the list.
    virtual void LogWaveSpawned(int32_t wave, HumanSkin humanSkin, LadleSkin ladleSkin, LadleShape ladleShape,
                                int32_t level, int32_t levelId) = 0;
    virtual void LogUserWatchedAds(AdsType type) = 0;
    // Reported instead of a launch when no ad was ready, so one request does not give both.
    virtual void LogAdsShowFailed(AdsType type) = 0;
    // Carries only the shape count, as the other two are not part of this event.
    virtual void LogLadleShapePurchase(int32_t level, int32_t coinsEarned, int32_t purchasedLadleShapes) = 0;
};

}  // namespace pellimo
