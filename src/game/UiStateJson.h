// JSON form of the UI state records, for UI scripts, the developer overlay and run reports.
// A record of variants is written {"Variant":{fields}}, e.g. {"CommonLevel":{"waveLabelState":
// "SECOND","currentLevel":3}}; enumerations by member name; a value record as its fields. Reading
// takes the same form back: every field is required, an unknown variant, field or member name is
// a ContentError naming the file, the field path and the value, and nothing is returned.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "game/Gift.h"
#include "game/PanelVisibilityState.h"
#include "game/UiState.h"
#include "game/content/ContentError.h"

namespace pellimo {

nlohmann::json ToJson(const UiState& state);
nlohmann::json ToJson(const LevelCompleteState& state);
nlohmann::json ToJson(const GiftProgressState& state);
nlohmann::json ToJson(const Gift& gift);
nlohmann::json ToJson(const GameScreenState& state);
nlohmann::json ToJson(const StartGamePanelState& state);
nlohmann::json ToJson(const DragToStartPanelState& state);
nlohmann::json ToJson(const BonusLevelEndPanelState& state);
// Absent fields are written as null.
nlohmann::json ToJson(const PanelVisibilityState& state);

// Readers: `file` and `path` name where the value came from in error lines ("ui.txt:3",
// "args[0]"); faults go to `errors`.
struct JsonOrigin {
    std::string file;
    std::string path;
};
std::optional<UiState> ReadUiState(const nlohmann::json& v, const JsonOrigin& at,
                                   ContentErrors& errors);
std::optional<LevelCompleteState> ReadLevelCompleteState(const nlohmann::json& v,
                                                         const JsonOrigin& at,
                                                         ContentErrors& errors);
std::optional<Gift> ReadGift(const nlohmann::json& v, const JsonOrigin& at, ContentErrors& errors);
std::optional<GameScreenState> ReadGameScreenState(const nlohmann::json& v, const JsonOrigin& at,
                                                   ContentErrors& errors);
std::optional<StartGamePanelState> ReadStartGamePanelState(const nlohmann::json& v,
                                                           const JsonOrigin& at,
                                                           ContentErrors& errors);
std::optional<DragToStartPanelState> ReadDragToStartPanelState(const nlohmann::json& v,
                                                               const JsonOrigin& at,
                                                               ContentErrors& errors);
std::optional<BonusLevelEndPanelState> ReadBonusLevelEndPanelState(const nlohmann::json& v,
                                                                   const JsonOrigin& at,
                                                                   ContentErrors& errors);

// Member names of the UI enumerations; a member of the enumeration or none.
const char* MemberName(WaveLabelState v);
const char* MemberName(Wave v);
const char* MemberName(BaseUiElementState v);
const char* MemberName(GetRewardReturnScreen v);

}  // namespace pellimo
