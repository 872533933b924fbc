// The saved progress as one JSON object.
#include "storage/ProgressPrint.h"

#include <nlohmann/json.hpp>

namespace pellimo {
namespace {

using Json = nlohmann::ordered_json;
using Repo = PlayerProgressRepository;

// Keeps the list's own order and any repeats, so two saves holding the same items in a different
// order give different texts.
template <class E>
Json Names(const std::vector<E>& list) {
    // Starts as an array because a default-constructed Json is null: an empty list must print as
    // [], not null.
    Json names = Json::array();
    for (E item : list) names.push_back(std::string(NameOf(item)));
    return names;
}

}  // namespace

// The ordered_json type keeps keys in the order they are first assigned, so the order of the
// statements below is the order of the output. Moving one changes the text for the same progress.
std::string ProgressAsJson(const PlayerProgressRepository& repo, int indent) {
    Json out;
    out[std::string(Repo::COINS_KEY)] = repo.Coins();
    out[std::string(Repo::LEVEL_ID_KEY)] = repo.LevelId();
    out[std::string(Repo::NEXT_LEVEL_LOCK_KEY)] = repo.NextLevelLock();
    out[std::string(Repo::GIFTS_OPENED_KEY)] = repo.GiftsOpened();
    out[std::string(Repo::LAST_USED_HUMAN_SKIN_KEY)] = std::string(NameOf(repo.LastUsedHumanSkin()));
    out[std::string(Repo::LAST_USED_LADLE_SKIN_KEY)] = std::string(NameOf(repo.LastUsedLadleSkin()));
    out[std::string(Repo::LAST_USED_LADLE_SHAPE_KEY)] = std::string(NameOf(repo.LastUsedLadleShape()));
    out[std::string(Repo::LAST_HOURLY_BONUS_CLICK_TIME)] = std::to_string(repo.LastHourlyBonusClickTime());
    out[std::string(Repo::ONE_DAY_PUSH_LAUNCH_TIME_KEY)] = std::to_string(repo.OneDayPushLaunchTime());
    out[std::string(Repo::THREE_DAYS_PUSH_LAUNCH_TIME_KEY)] = std::to_string(repo.ThreeDaysPushLaunchTime());
    out[std::string(Repo::SEVEN_DAYS_PUSH_LAUNCH_TIME_KEY)] = std::to_string(repo.SevenDaysPushLaunchTime());
    // The conditional makes this a number; a bool assigned directly would print as true or false.
    out[std::string(Repo::IS_SEVEN_DAYS_GIFT_GRANTED_KEY)] = repo.IsSevenDaysGiftGranted() ? 1 : 0;
    out[std::string(Repo::IS_SOUND_SETTINGS_ENABLED)] = repo.IsSoundEnabled() ? 1 : 0;
    out[std::string(Repo::IS_VIBRATION_SETTINGS_ENABLED)] = repo.IsVibrationEnabled() ? 1 : 0;
    out[std::string(Repo::USER_ID_KEY)] = repo.UserId();
    out[std::string(Repo::PURCHASED_HUMAN_SKINS_FILE_NAME)] = Names(repo.PurchasedHumansSkins());
    out[std::string(Repo::PURCHASED_LADLE_SKINS_FILE_NAME)] = Names(repo.PurchasedLadleSkins());
    out[std::string(Repo::PURCHASED_LADLE_SHAPES_FILE_NAME)] = Names(repo.PurchasedLadleShapes());
    Json states = Json::array();
    for (const ExclamationPointSaveState& s : repo.ExclamationPointSaveStates()) {
        Json state;
        state["triggerCause"] = static_cast<int32_t>(s.triggerCause);
        state["triggered"] = s.triggered;
        state["ladleShape"] = static_cast<int32_t>(s.ladleShape);
        // Adds the state as a string rather than a nested object, so the final dump escapes its
        // quotes: {"triggerCause":1,...} comes out as "{\"triggerCause\":1,...}".
        states.push_back(state.dump());
    }
    out[std::string(Repo::EXCLAMATION_POINTS_FILE_NAME)] = states;
    // With the replace handler, invalid UTF-8 in a text such as the user id becomes U+FFFD; the
    // default handler would throw. The false leaves non-ASCII characters unescaped.
    return out.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace pellimo
