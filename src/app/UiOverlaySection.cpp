/*
 * Adds a section to the developer overlay that shows the state the interface was last given and
 * lets a developer put together another and apply it. The section registers a drawing callback for
 * as long as the object lives. Each draw edits one form that persists between draws, and the
 * button turns that form into a UiState and hands it to the UiController. The variant numbers tie
 * the parts together: the conversion, the list of names and the choice of input fields must all
 * use the same order.
 */
#include "app/UiOverlaySection.h"

#include <algorithm>
#include <string>

#include "assets/AssetsUtils.h"
#include "engine/core/Runtime.h"
#include "engine/render/DevOverlay.h"
#include "game/UiStateJson.h"
#include "ui/UiController.h"

#include <nlohmann/json.hpp>

namespace pellimo::app {
namespace {

// giftValue has two meanings: the amount for coins, and the item's number for the other kinds.
// Item numbers are clamped to the enum's list of names before the cast, so -4 gives the first item
// and a number past the end gives the last. This relies on the enum values running from 0 without
// gaps.
Gift GiftFromForm(const UiStateForm& f) {
    switch (std::clamp(f.giftKind, 0, 3)) {
        case 0:
            return Gift{Gift::Coins{f.giftValue}};
        case 1: {
            const auto v = static_cast<HumanSkin>(std::clamp(f.giftValue, 0, static_cast<int>(EnumNames<HumanSkin>::names.size()) - 1));
            return Gift{Gift::HumanSkin{AssetsUtils::GetHumanSkinIconName(v), v}};
        }
        case 2: {
            const auto v = static_cast<LadleSkin>(std::clamp(f.giftValue, 0, static_cast<int>(EnumNames<LadleSkin>::names.size()) - 1));
            // An icon name needs both a shape and a skin, so the one not being given is filled
            // with DEFAULT; the ladle shape case below does the reverse.
            return Gift{Gift::LadleSkin{AssetsUtils::GetLadleShapeIconName(LadleShape::DEFAULT, v), v}};
        }
        default: {
            const auto v = static_cast<LadleShape>(std::clamp(f.giftValue, 0, static_cast<int>(EnumNames<LadleShape>::names.size()) - 1));
            return Gift{Gift::LadleShape{AssetsUtils::GetLadleShapeIconName(v, LadleSkin::DEFAULT), v}};
        }
    }
}

// The numbers follow the order in the label of the "step" slider in Draw(). Only Initial uses the
// progress and level fields; bonus is read by Initial and LevelBonusClaim.
LevelCompleteState StepFromForm(const UiStateForm& f) {
    using S = LevelCompleteState;
    switch (std::clamp(f.levelCompleteStep, 0, 4)) {
        case 0:
            return S{S::Initial{{f.giftProgress, f.giftProgressAnimated}, f.bonus, f.currentLevel}};
        case 1:
            return S{S::ProgressAnimationEnd{}};
        case 2:
            return S{S::GiftClaim{}};
        case 3:
            return S{S::LevelBonusClaim{f.bonus}};
        default:
            return S{S::NoButtons{}};
    }
}

}  // namespace

// Fields the chosen variant has no use for are ignored. An out-of-range variant goes to the
// nearest end: -1 gives GameStart, 12 gives GetReward. Only wave 1 means SECOND; other values mean
// FIRST.
UiState UiStateFromForm(const UiStateForm& f) {
    const Wave wave = f.wave == 1 ? Wave::SECOND : Wave::FIRST;
    switch (std::clamp(f.variant, 0, 9)) {
        case 0:
            return UiState{UiState::GameStart{f.isSimple, f.currentLevel, f.shouldShowTutorialHand}};
        case 1:
            return UiState{UiState::HideGameUI{}};
        case 2:
            // Clamped before the cast, as a cast alone would let a number outside the three label
            // states through.
            return UiState{UiState::CommonLevel{static_cast<WaveLabelState>(std::clamp(f.waveLabelState, 0, 2)), f.currentLevel}};
        case 3:
            return UiState{UiState::BonusLevel{static_cast<float>(f.timeLeftInSeconds)}};
        case 4:
            return UiState{UiState::BonusLevelStart{}};
        case 5:
            return UiState{UiState::BonusLevelEnd{f.shouldShowContinueButton, f.coinsCollected}};
        case 6:
            return UiState{UiState::LevelComplete{StepFromForm(f)}};
        case 7:
            return UiState{UiState::LevelFailed{wave}};
        case 8:
            return UiState{UiState::GiftPreview{}};
        default:
            return UiState{UiState::GetReward{GiftFromForm(f)}};
    }
}

// The callback holds this object's address, so the object must stay in place until the destructor
// removes the section by its id.
UiOverlaySection::UiOverlaySection() {
    id_ = engine::AddOverlaySection("Interface", [this](engine::OverlayPanel& p) { Draw(p); });
}

UiOverlaySection::~UiOverlaySection() {
    engine::RemoveOverlaySection(id_);
}

// Looks the controller up at each draw and keeps no pointer, so a scene change needs no handling
// here. HasCurrent() is asked first because the overlay may be drawn with no runtime.
void UiOverlaySection::Draw(engine::OverlayPanel& panel) {
    UiController* ui = engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindObjectOfType<UiController>() : nullptr;
    if (!ui) {
        panel.Text("no interface in this scene");
        return;
    }
    panel.Text("now: " + (ui->LastState() ? ToString(*ui->LastState()) : std::string("none yet")));
    if (ui->LastState()) panel.Text(ToJson(*ui->LastState()).dump());
    // Indexed by the variant number, in the order of the cases in UiStateFromForm().
    static const char* kNames[] = {"GameStart", "HideGameUI", "CommonLevel", "BonusLevel", "BonusLevelStart",
                                   "BonusLevelEnd", "LevelComplete", "LevelFailed", "GiftPreview", "GetReward"};
    panel.SliderInt("variant", form_.variant, 0, 9);
    panel.SameLine();
    panel.Text(kNames[std::clamp(form_.variant, 0, 9)]);
    // Offers just the fields UiStateFromForm() reads for this variant; 1, 4, 8 have none. Values
    // entered for one variant stay in the form when another is chosen, and shared ones such as the
    // level carry over.
    switch (form_.variant) {
        case 0:
            panel.Checkbox("simple", form_.isSimple);
            panel.SameLine();
            panel.Checkbox("hand", form_.shouldShowTutorialHand);
            panel.InputInt("level", form_.currentLevel);
            break;
        case 2:
            panel.SliderInt("wave banner (none, 1, 2)", form_.waveLabelState, 0, 2);
            panel.InputInt("level", form_.currentLevel);
            break;
        case 3:
            panel.InputInt("seconds left", form_.timeLeftInSeconds);
            break;
        case 5:
            panel.Checkbox("continue button", form_.shouldShowContinueButton);
            panel.InputInt("coins", form_.coinsCollected);
            break;
        case 6:
            panel.SliderInt("step (initial, bar end, gift claim, bonus claim, no buttons)", form_.levelCompleteStep, 0, 4);
            panel.InputInt("gift progress", form_.giftProgress);
            panel.SameLine();
            panel.Checkbox("animated", form_.giftProgressAnimated);
            panel.InputInt("bonus", form_.bonus);
            panel.InputInt("level", form_.currentLevel);
            break;
        case 7:
            panel.SliderInt("wave (first, second)", form_.wave, 0, 1);
            break;
        case 9:
            panel.SliderInt("gift (coins, human skin, ladle skin, ladle shape)", form_.giftKind, 0, 3);
            panel.InputInt("coins or item", form_.giftValue);
            break;
        default:
            break;
    }
    // Editing the form changes nothing in the interface until this button is pressed. The "now"
    // lines were written earlier in this draw, so they show the new state from the next one.
    if (panel.Button("Set state")) ui->SetState(UiStateFromForm(form_));
}

}  // namespace pellimo::app
