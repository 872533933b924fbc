// StandInAnalytics: the analytics of a run until the analytics manager is in the scene. Each
// event is kept as one line ("game_exit level=3 coins=120") and written to the log at debug
// level, so tests and reports can tell what was logged.
#pragma once

#include <string>
#include <vector>

#include "game/GameServices.h"

namespace pellimo::app {

class StandInAnalytics : public IGameAnalytics {
  public:
    void LogGameLaunch(int32_t level, int32_t coins) override;
    void LogGameQuit(int32_t level, int32_t coins) override;
    void LogSettingsOpen(bool sound, bool vibration) override;
    void LogClaimX3ButtonClick(int32_t level, int32_t withBonus, int32_t earned) override;
    void LogHourlyBonusButtonClick(int32_t level) override;
    void LogBonusLevelEndScreenOpen(int32_t levelCoins, int32_t totalCoins, int32_t level) override;
    void LogBonusLevelContinueButtonClick(int32_t levelCoins, int32_t totalCoins,
                                          int32_t level) override;

    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    void Add(std::string line);
    std::vector<std::string> lines_;
};

}  // namespace pellimo::app
