// Reading and writing the UI records. Each variant record has one table of its alternatives'
// names; each alternative has a field writer and a field reader, so a new field is one line in
// each.
#include "game/UiStateJson.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "game/content/JsonFields.h"
#include "storage/EnumNames.h"

namespace pellimo {
namespace {

using nlohmann::json;
using Need = JsonFields::Need;
// Turns the UI state records into JSON and back, with the type of the held alternative choosing
// its name, writer and reader at compile time. Writing goes from ToJson through VariantJson, which
// visits the variant and puts the result of Fields under the name from Alt. Reading goes from a
// public reader through ReadVariant to ReadAlt, which finds the alternative by name, starts it
// from Blank and lets Read fill it. Nested records go through the same public functions, so one
// error list and a growing path travel down with them. Success is judged by whether that list grew
// during the call, so a fault must leave an entry there.
constexpr Need REQ = Need::REQUIRED;

// The tables are indexed by the enumerator's integer value, so their order must follow the
// enumeration: kWaveNames[1] is the name of Wave::SECOND. ReadMember casts an index back to the
// enumerator, so a swapped pair would round-trip unnoticed under the wrong names.
constexpr std::array<const char*, 3> kWaveLabelNames = {"NONE", "FIRST", "SECOND"};
constexpr std::array<const char*, 2> kWaveNames = {"FIRST", "SECOND"};
constexpr std::array<const char*, 4> kElementNames = {
    "DISAPPEAR_WITHOUT_ANIMATION", "SHOW", "HIDE", "APPEAR_WITHOUT_ANIMATION"};
constexpr std::array<const char*, 2> kReturnNames = {"LEVEL_COMPLETE", "GAME_START"};

// Gives null for a value outside the table instead of indexing past it. With kWaveLabelNames, 2
// gives "SECOND", while 3 and -1 give null.
template <class E, size_t N>
const char* FromTable(E v, const std::array<const char*, N>& names) {
    // Widened to a signed type so that a negative value stays negative and fails the lower bound.
    const auto i = static_cast<int64_t>(v);
    return i >= 0 && i < static_cast<int64_t>(N) ? names[static_cast<size_t>(i)] : nullptr;
}

// Falls back to the plain number when there is no name, so an out-of-range value still shows up in
// a report. ReadMember refuses such a number, so that record does not read back.
json EnumJson(const char* name, int64_t value) {
    return name ? json(name) : json(value);
}

// Enumerations read by member name only: a number would hide a misspelt script.
template <class E, size_t N>
void ReadMember(JsonFields& f, const char* field, E& out, const std::array<const char*, N>& names) {
    std::string text;
    // Remembered so that the final check can tell whether this field has already been reported.
    const size_t before = f.Errors().size();
    const json* v = f.Value(field, REQ);
    // Without a value there is nothing to convert, and out keeps what the caller put in it.
    if (!v) return;
    if (!v->is_string()) {
        f.Fail(f.PathOf(field), v, "expected a member name");
        return;
    }
    text = v->get<std::string>();
    // The comparison is exact and case-sensitive: "SECOND" matches, "second" goes on to the error
    // below.
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            out = static_cast<E>(i);
            return;
        }
    }
    // The accepted names are joined for the message, so for Wave it ends in "not one of FIRST,
    // SECOND".
    std::string list;
    for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + n;
    if (f.Errors().size() == before) f.Fail(f.PathOf(field), v, "not one of " + list);
}

// Counterpart of ReadMember for the enumerations whose names come from EnumNames rather than from
// a table here. A value that is not a string and a string that names no member end in the same
// error, and out is left unchanged.
template <class E>
void ReadSaved(JsonFields& f, const char* field, E& out) {
    const json* v = f.Value(field, REQ);
    if (!v) return;
    if (v->is_string()) {
        if (auto m = ParseExactName<E>(v->get<std::string>())) {
            out = *m;
            return;
        }
    }
    f.Fail(f.PathOf(field), v,
           "not a member name of " + std::string(EnumNames<E>::typeName));
}

// The IsMember test has to come before the array access, because the value itself is the index
// into names. A value that is no member is written as its number, which ReadSaved does not accept
// back.
template <class E>
json SavedJson(E v) {
    return IsMember(v) ? json(std::string(EnumNames<E>::names[static_cast<size_t>(v)]))
                       : json(static_cast<int64_t>(v));
}

// ---- the alternatives: name, writer, reader ------------------------------------------------

template <class T>
struct Alt;

// The primary Alt template has no definition, so an alternative without a line below fails to
// compile as soon as its variant is written, read or named. The name is both the key written and
// the key looked up, so changing one breaks existing scripts that use it.
#define PELLIMO_ALT(TYPE, NAME) \
    template <>                 \
    struct Alt<TYPE> {          \
        static constexpr const char* name = NAME; \
    }

PELLIMO_ALT(UiState::GameStart, "GameStart");
PELLIMO_ALT(UiState::HideGameUI, "HideGameUI");
PELLIMO_ALT(UiState::CommonLevel, "CommonLevel");
PELLIMO_ALT(UiState::BonusLevel, "BonusLevel");
PELLIMO_ALT(UiState::BonusLevelStart, "BonusLevelStart");
PELLIMO_ALT(UiState::BonusLevelEnd, "BonusLevelEnd");
PELLIMO_ALT(UiState::LevelComplete, "LevelComplete");
PELLIMO_ALT(UiState::LevelFailed, "LevelFailed");
PELLIMO_ALT(UiState::GiftPreview, "GiftPreview");
PELLIMO_ALT(UiState::GetReward, "GetReward");
PELLIMO_ALT(LevelCompleteState::Initial, "Initial");
PELLIMO_ALT(LevelCompleteState::ProgressAnimationEnd, "ProgressAnimationEnd");
PELLIMO_ALT(LevelCompleteState::GiftClaim, "GiftClaim");
PELLIMO_ALT(LevelCompleteState::LevelBonusClaim, "LevelBonusClaim");
PELLIMO_ALT(LevelCompleteState::NoButtons, "NoButtons");
PELLIMO_ALT(Gift::Coins, "Coins");
PELLIMO_ALT(Gift::HumanSkin, "HumanSkin");
PELLIMO_ALT(Gift::LadleSkin, "LadleSkin");
PELLIMO_ALT(Gift::LadleShape, "LadleShape");
// Names may recur across variants, as CommonLevel does in UiState and here, because a lookup stays
// within one variant. Inside a single variant they must differ: ReadAlt stops at the first match.
PELLIMO_ALT(GameScreenState::BonusLevel, "BonusLevel");
PELLIMO_ALT(GameScreenState::CommonLevel, "CommonLevel");
PELLIMO_ALT(GameScreenState::StartGameStandard, "StartGameStandard");
PELLIMO_ALT(GameScreenState::StartGameSimple, "StartGameSimple");
PELLIMO_ALT(GameScreenState::LevelComplete, "LevelComplete");
PELLIMO_ALT(GameScreenState::LevelFailed, "LevelFailed");
PELLIMO_ALT(StartGamePanelState::Standard, "Standard");
PELLIMO_ALT(StartGamePanelState::Simple, "Simple");
PELLIMO_ALT(StartGamePanelState::Gone, "Gone");
PELLIMO_ALT(DragToStartPanelState::Visible, "Visible");
PELLIMO_ALT(DragToStartPanelState::VisibleWithDelay, "VisibleWithDelay");
#undef PELLIMO_ALT

// Field writers.
json Fields(const UiState::GameStart& s) {
    // A braced list becomes a JSON object when its elements are pairs starting with a string. The
    // default json type keeps its keys sorted, so the order of the pairs here does not affect the
    // output.
    return {{"isSimple", s.isSimple},
            {"currentLevel", s.currentLevel},
            {"shouldShowTutorialHand", s.shouldShowTutorialHand}};
}
json Fields(const UiState::CommonLevel& s) {
    // MemberName may return null, which EnumJson turns into the number.
    return {{"waveLabelState", EnumJson(MemberName(s.waveLabelState),
                                        static_cast<int64_t>(s.waveLabelState))},
            {"currentLevel", s.currentLevel}};
}
json Fields(const UiState::BonusLevel& s) {
    // The outer braces matter for a single field: {"a", 1} alone would be a two-element array,
    // {{"a", 1}} is an object. The float is stored as a double, so 0.1f is printed as
    // 0.10000000149011612.
    return {{"timeLeftInSeconds", s.timeLeftInSeconds}};
}
json Fields(const UiState::BonusLevelEnd& s) {
    return {{"shouldShowContinueButton", s.shouldShowContinueButton},
            {"coinsCollected", s.coinsCollected}};
}
json Fields(const UiState::LevelComplete& s) {
    // The inner record keeps its own variant wrapper, so a bonus claim of 50 becomes
    // {"LevelComplete":{"state":{"LevelBonusClaim":{"amount":50}}}}.
    return {{"state", ToJson(s.state)}};
}
json Fields(const UiState::LevelFailed& s) {
    // The key is capitalised, unlike the member; the reader asks for the same spelling, so the two
    // must change together.
    return {{"Wave", EnumJson(MemberName(s.wave), static_cast<int64_t>(s.wave))}};
}
json Fields(const UiState::GetReward& s) {
    // Capitalised here, while PanelVisibilityState writes its gift under "gift".
    return {{"Gift", ToJson(s.gift)}};
}
json Fields(const LevelCompleteState::Initial& s) {
    return {{"currentGiftProgress", ToJson(s.currentGiftProgress)},
            {"bonus", s.bonus},
            {"level", s.level}};
}
json Fields(const LevelCompleteState::LevelBonusClaim& s) {
    return {{"amount", s.amount}};
}
json Fields(const Gift::Coins& s) {
    return {{"amount", s.amount}};
}
json Fields(const Gift::HumanSkin& s) {
    // The skin goes through SavedJson because its names live in EnumNames, and its reader uses
    // ReadSaved to match.
    return {{"icon", s.icon}, {"humanSkin", SavedJson(s.humanSkin)}};
}
json Fields(const Gift::LadleSkin& s) {
    return {{"icon", s.icon}, {"ladleSkin", SavedJson(s.ladleSkin)}};
}
json Fields(const Gift::LadleShape& s) {
    return {{"icon", s.icon}, {"ladleShape", SavedJson(s.ladleShape)}};
}
json Fields(const GameScreenState::BonusLevel& s) {
    return {{"timeLeftInSeconds", s.timeLeftInSeconds}};
}
json Fields(const GameScreenState::CommonLevel& s) {
    return {{"waveLabelState", EnumJson(MemberName(s.waveLabelState),
                                        static_cast<int64_t>(s.waveLabelState))},
            {"currentLevel", s.currentLevel}};
}
json Fields(const GameScreenState::StartGameStandard& s) {
    return {{"currentLevel", s.currentLevel}};
}
json Fields(const GameScreenState::LevelFailed& s) {
    return {{"Wave", EnumJson(MemberName(s.wave), static_cast<int64_t>(s.wave))}};
}
json Fields(const StartGamePanelState::Standard& s) {
    return {{"withAnimation", s.withAnimation}};
}
json Fields(const StartGamePanelState::Simple& s) {
    return {{"shouldShowTutorialHand", s.shouldShowTutorialHand}};
}
json Fields(const StartGamePanelState::Gone& s) {
    return {{"withAnimation", s.withAnimation}};
}
json Fields(const DragToStartPanelState::VisibleWithDelay& s) {
    return {{"delay", s.delay}};
}
// Overload resolution prefers the non-template functions above, so this one catches what they
// leave. A new alternative with fields but no writer therefore compiles and is written as {}. Its
// writer must stand above VariantJson: declared later in this unnamed namespace, it would not be
// found from there.
template <class T>
json Fields(const T&) {  // the alternatives without fields
    return json::object();
}

// Field readers (every field required).
void Read(JsonFields& f, UiState::GameStart& s) {
    // The keys must match those in the Fields overload for the same type, or a record written here
    // will not read back.
    f.Bool("isSimple", s.isSimple, REQ);
    f.Int("currentLevel", s.currentLevel, REQ);
    f.Bool("shouldShowTutorialHand", s.shouldShowTutorialHand, REQ);
}
void Read(JsonFields& f, UiState::CommonLevel& s) {
    ReadMember(f, "waveLabelState", s.waveLabelState, kWaveLabelNames);
    f.Int("currentLevel", s.currentLevel, REQ);
}
void Read(JsonFields& f, UiState::BonusLevel& s) {
    f.Float("timeLeftInSeconds", s.timeLeftInSeconds, REQ);
}
void Read(JsonFields& f, UiState::BonusLevelEnd& s) {
    f.Bool("shouldShowContinueButton", s.shouldShowContinueButton, REQ);
    f.Int("coinsCollected", s.coinsCollected, REQ);
}
void Read(JsonFields& f, UiState::LevelComplete& s) {
    // The nested reader adds its faults to the same list under the extended path. If it returns
    // nothing, s.state keeps its starting value, which does no harm because ReadVariant sees the
    // longer list and drops the whole record.
    if (const json* v = f.Value("state", REQ)) {
        if (auto r = ReadLevelCompleteState(*v, {f.File(), f.PathOf("state")}, f.Errors()))
            s.state = *r;
    }
}
void Read(JsonFields& f, UiState::LevelFailed& s) {
    ReadMember(f, "Wave", s.wave, kWaveNames);
}
void Read(JsonFields& f, UiState::GetReward& s) {
    // Follows the same scheme as the level complete state: a failed gift leaves the placeholder,
    // and the outer read then returns nothing.
    if (const json* v = f.Value("Gift", REQ)) {
        if (auto r = ReadGift(*v, {f.File(), f.PathOf("Gift")}, f.Errors())) s.gift = *r;
    }
}
void Read(JsonFields& f, LevelCompleteState::Initial& s) {
    if (const json* v = f.Value("currentGiftProgress", REQ)) {
        // The progress record is a plain object without a variant wrapper, so it gets its own
        // JsonFields one path level deeper. It also needs its own Finish, since the caller's
        // Finish deals with the outer object.
        JsonFields g(*v, f.File(), f.PathOf("currentGiftProgress"), f.Errors());
        g.Int("value", s.currentGiftProgress.value, REQ);
        g.Bool("withAnimation", s.currentGiftProgress.withAnimation, REQ);
        g.Finish();
    }
    f.Int("bonus", s.bonus, REQ);
    f.Int("level", s.level, REQ);
}
void Read(JsonFields& f, LevelCompleteState::LevelBonusClaim& s) {
    f.Int("amount", s.amount, REQ);
}
void Read(JsonFields& f, Gift::Coins& s) {
    f.Int("amount", s.amount, REQ);
}
void Read(JsonFields& f, Gift::HumanSkin& s) {
    f.Text("icon", s.icon, REQ);
    ReadSaved(f, "humanSkin", s.humanSkin);
}
void Read(JsonFields& f, Gift::LadleSkin& s) {
    f.Text("icon", s.icon, REQ);
    ReadSaved(f, "ladleSkin", s.ladleSkin);
}
void Read(JsonFields& f, Gift::LadleShape& s) {
    f.Text("icon", s.icon, REQ);
    ReadSaved(f, "ladleShape", s.ladleShape);
}
void Read(JsonFields& f, GameScreenState::BonusLevel& s) {
    f.Float("timeLeftInSeconds", s.timeLeftInSeconds, REQ);
}
void Read(JsonFields& f, GameScreenState::CommonLevel& s) {
    ReadMember(f, "waveLabelState", s.waveLabelState, kWaveLabelNames);
    f.Int("currentLevel", s.currentLevel, REQ);
}
void Read(JsonFields& f, GameScreenState::StartGameStandard& s) {
    f.Int("currentLevel", s.currentLevel, REQ);
}
void Read(JsonFields& f, GameScreenState::LevelFailed& s) {
    ReadMember(f, "Wave", s.wave, kWaveNames);
}
void Read(JsonFields& f, StartGamePanelState::Standard& s) {
    f.Bool("withAnimation", s.withAnimation, REQ);
}
void Read(JsonFields& f, StartGamePanelState::Simple& s) {
    f.Bool("shouldShowTutorialHand", s.shouldShowTutorialHand, REQ);
}
void Read(JsonFields& f, StartGamePanelState::Gone& s) {
    f.Bool("withAnimation", s.withAnimation, REQ);
}
void Read(JsonFields& f, DragToStartPanelState::VisibleWithDelay& s) {
    f.Float("delay", s.delay, REQ);
}
// Chosen when no overload above fits, and it takes no field from the object. The reader for a new
// alternative with fields must be declared above ReadAlt for the same lookup reason as its writer.
template <class T>
void Read(JsonFields&, T&) {}  // the alternatives without fields

// ---- variants ---------------------------------------------------------------------------------

template <class V>
json VariantJson(const V& v) {
    // std::visit would throw on a variant left without a value by an exception, so that state is
    // written as null.
    if (v.valueless_by_exception()) return json();
    return std::visit(
        [](const auto& alt) {
            using T = std::decay_t<decltype(alt)>;
            // decay_t strips const and the reference first, since Alt is specialised for the bare
            // types. The double braces make a one-key object, such as {"Visible":{}}.
            return json{{Alt<T>::name, Fields(alt)}};
        },
        v);
}

// A starting value for the reader to fill (records holding a variant have no default).
template <class T>
T Blank() {
    // NoButtons is just a placeholder until Read sets the state; if that fails, the record is
    // discarded.
    if constexpr (std::is_same_v<T, UiState::LevelComplete>) {
        return T{LevelCompleteState{LevelCompleteState::NoButtons{}}};
    } else if constexpr (std::is_same_v<T, UiState::GetReward>) {
        return T{Gift{Gift::Coins{}}};
    } else {
        // The empty braces apply the default member initialisers, so no field is left
        // indeterminate if its reader reports a fault.
        return T{};
    }
}

// Joins the names in the order the variant declares them. The first index, 0, adds no separator,
// so DragToStartPanelState gives "Visible, VisibleWithDelay".
template <class V, size_t... I>
std::string AltList(std::index_sequence<I...>) {
    std::string list;
    ((list += std::string(I ? ", " : "") + Alt<std::variant_alternative_t<I, V>>::name), ...);
    return list;
}

// Tries the alternatives one by one, each step being an instantiation with the next index. The
// result says whether the name was known, not whether its fields were good: a known name with bad
// fields still returns true, which spares the caller a misleading "unknown" error.
template <class V, size_t I = 0>
bool ReadAlt(std::string_view name, const json& fields, const JsonOrigin& at,
             ContentErrors& errors, std::optional<V>& out) {
    // Ends the recursion. It must be if constexpr, because variant_alternative_t does not compile
    // for an index past the last.
    if constexpr (I == std::variant_size_v<V>) {
        return false;
    } else {
        using T = std::variant_alternative_t<I, V>;
        if (name != Alt<T>::name) return ReadAlt<V, I + 1>(name, fields, at, errors, out);
        T alt = Blank<T>();
        // The name joins the path, so field errors point inside the alternative: "args[0]" becomes
        // "args[0].CommonLevel", and an empty path becomes "CommonLevel" without a leading dot.
        JsonFields f(fields, at.file, at.path + (at.path.empty() ? "" : ".") + Alt<T>::name,
                     errors);
        // Looking up fields makes sense on an object alone, so anything else skips both steps.
        // Finish comes after Read, once the known fields have been asked for.
        if (f.IsObject()) {
            Read(f, alt);
            f.Finish();
        }
        out.emplace(std::move(alt));
        return true;
    }
}

// {"Name":{fields}} into a variant; none (and errors) on any fault.
template <class V>
std::optional<V> ReadVariant(const json& v, const JsonOrigin& at, ContentErrors& errors,
                             const char* what) {
    // With an empty path the record's type name stands in, so the error still says where it
    // belongs.
    const std::string where = at.path.empty() ? std::string(what) : at.path;
    const std::string names = AltList<V>(std::make_index_sequence<std::variant_size_v<V>>());
    // Exactly one key is required, as it selects the alternative: {} and an object with two names
    // are both refused. This check also makes the begin() calls below valid.
    if (!v.is_object() || v.size() != 1) {
        errors.push_back({at.file, where, ShortJson(v),
                          std::string("expected {\"Variant\":{fields}} with one of ") + names});
        return std::nullopt;
    }
    // The list may already hold errors from earlier values, so the count is compared rather than
    // tested for zero.
    const size_t before = errors.size();
    std::optional<V> out;
    if (!ReadAlt(v.begin().key(), v.begin().value(), at, errors, out)) {
        errors.push_back({at.file, where, ShortJson(v),
                          "unknown " + std::string(what) + " \"" + v.begin().key() +
                              "\" (one of " + names + ")"});
        return std::nullopt;
    }
    // Here a known name with faulty fields is turned into no result, although ReadAlt has filled
    // out. Callers never get a half-read record.
    if (errors.size() != before) return std::nullopt;
    return out;
}

}  // namespace

// The result is null for a value outside the enumeration, so callers have to test it before using
// it as text. Otherwise it points to a string literal and stays valid for the whole run.
const char* MemberName(WaveLabelState v) {
    return FromTable(v, kWaveLabelNames);
}
const char* MemberName(Wave v) {
    return FromTable(v, kWaveNames);
}
const char* MemberName(BaseUiElementState v) {
    return FromTable(v, kElementNames);
}
const char* MemberName(GetRewardReturnScreen v) {
    return FromTable(v, kReturnNames);
}

// The public overloads just unwrap the record; the wrapper object with the alternative's name
// comes from VariantJson.
json ToJson(const UiState& s) {
    return VariantJson(s.value);
}
json ToJson(const LevelCompleteState& s) {
    return VariantJson(s.value);
}
json ToJson(const GiftProgressState& s) {
    return {{"value", s.value}, {"withAnimation", s.withAnimation}};
}
json ToJson(const Gift& g) {
    return VariantJson(g.value);
}
json ToJson(const GameScreenState& s) {
    return VariantJson(s.value);
}
json ToJson(const StartGamePanelState& s) {
    return VariantJson(s.value);
}
json ToJson(const DragToStartPanelState& s) {
    return VariantJson(s.value);
}
json ToJson(const BonusLevelEndPanelState& s) {
    return {{"shouldShowContinueButton", s.shouldShowContinueButton},
            {"coinsCollected", s.coinsCollected}};
}

json ToJson(const PanelVisibilityState& s) {
    // The generic lambda picks the ToJson overload by the type inside the optional. An empty one
    // gives a default json, which is null, so the keys below are present whatever is set.
    auto opt = [](const auto& o) { return o ? ToJson(*o) : json(); };
    return {{"dragToStartPanelState", opt(s.dragToStartPanelState)},
            {"gameScreenState", opt(s.gameScreenState)},
            {"startGamePanelState", opt(s.startGamePanelState)},
            {"bonusLevelEndPanelState", opt(s.bonusLevelEndPanelState)},
            {"isBonusLevelStartPanelVisible", s.isBonusLevelStartPanelVisible},
            {"levelCompleteState", opt(s.levelCompleteState)},
            {"isLevelFailedPanelVisible", s.isLevelFailedPanelVisible},
            {"isGiftPreviewPanelVisible", s.isGiftPreviewPanelVisible},
            {"gift", opt(s.gift)},
            {"isBottomAdsVisible", s.isBottomAdsVisible}};
}

// The variant is read first and then wrapped in its record. The text passed as the last argument
// appears in error messages, so it should stay the record's name.
std::optional<UiState> ReadUiState(const json& v, const JsonOrigin& at, ContentErrors& errors) {
    auto r = ReadVariant<UiState::Variant>(v, at, errors, "UiState");
    return r ? std::optional<UiState>(UiState{*r}) : std::nullopt;
}
std::optional<LevelCompleteState> ReadLevelCompleteState(const json& v, const JsonOrigin& at,
                                                         ContentErrors& errors) {
    auto r = ReadVariant<LevelCompleteState::Variant>(v, at, errors, "LevelCompleteState");
    return r ? std::optional<LevelCompleteState>(LevelCompleteState{*r}) : std::nullopt;
}
std::optional<Gift> ReadGift(const json& v, const JsonOrigin& at, ContentErrors& errors) {
    auto r = ReadVariant<Gift::Variant>(v, at, errors, "Gift");
    return r ? std::optional<Gift>(Gift{*r}) : std::nullopt;
}
std::optional<GameScreenState> ReadGameScreenState(const json& v, const JsonOrigin& at,
                                                   ContentErrors& errors) {
    auto r = ReadVariant<GameScreenState::Variant>(v, at, errors, "GameScreenState");
    return r ? std::optional<GameScreenState>(GameScreenState{*r}) : std::nullopt;
}
std::optional<StartGamePanelState> ReadStartGamePanelState(const json& v, const JsonOrigin& at,
                                                           ContentErrors& errors) {
    auto r = ReadVariant<StartGamePanelState::Variant>(v, at, errors, "StartGamePanelState");
    return r ? std::optional<StartGamePanelState>(StartGamePanelState{*r}) : std::nullopt;
}
std::optional<DragToStartPanelState> ReadDragToStartPanelState(const json& v,
                                                               const JsonOrigin& at,
                                                               ContentErrors& errors) {
    auto r = ReadVariant<DragToStartPanelState::Variant>(v, at, errors, "DragToStartPanelState");
    return r ? std::optional<DragToStartPanelState>(DragToStartPanelState{*r}) : std::nullopt;
}
// This record has no alternatives, so its fields stand directly in the object, as in
// {"shouldShowContinueButton":true,"coinsCollected":12}, and ReadVariant is not involved.
std::optional<BonusLevelEndPanelState> ReadBonusLevelEndPanelState(const json& v,
                                                                   const JsonOrigin& at,
                                                                   ContentErrors& errors) {
    const size_t before = errors.size();
    BonusLevelEndPanelState s;
    JsonFields f(v, at.file, at.path, errors);
    f.Bool("shouldShowContinueButton", s.shouldShowContinueButton, REQ);
    f.Int("coinsCollected", s.coinsCollected, REQ);
    f.Finish();
    // Applies the same rule as ReadVariant: one new error is enough to return nothing, even if the
    // other field was read.
    if (errors.size() != before) return std::nullopt;
    return s;
}

// Reads the name from Alt, so it matches the JSON key. Unlike VariantJson it has no check for a
// variant without a value, for which std::visit throws.
const char* VariantName(const UiState& state) {
    return std::visit([](const auto& v) { return Alt<std::decay_t<decltype(v)>>::name; }, state.value);
}

const char* VariantName(const LevelCompleteState& state) {
    return std::visit([](const auto& v) { return Alt<std::decay_t<decltype(v)>>::name; }, state.value);
}

}  // namespace pellimo
