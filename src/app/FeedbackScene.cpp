// Sound and vibration objects of the game scene.
#include "app/FeedbackScene.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "services/FeedbackContent.h"
#include "services/GameFeedback.h"
#include "services/SoundManager.h"
#include "services/VibrationController.h"
#include "storage/Storage.h"

namespace pellimo::app {

// Builds the scene's sound, vibration and feedback objects, then sets both switches from storage.
// The sound manager and vibration controller come first because the feedback component is
// constructed with pointers to them. The vibration controller is not in the result, so the scene
// builder looks it up by type when it wires the settings switch.
FeedbackObjects BuildFeedback(engine::Scene& scene, const FeedbackContent& content) {
    engine::GameObject& soundObject = scene.CreateGameObject("SoundManager");
    engine::GameObject& oneShot = scene.CreateGameObject("OneShotAudioSource");
    engine::GameObject& longPlay = scene.CreateGameObject("LongPlayAudioSource");
    oneShot.transform.SetParent(&soundObject.transform);
    longPlay.transform.SetParent(&soundObject.transform);
    // Each source sits on its own child object, so the order in which these two arguments are
    // evaluated does not matter.
    SoundManager& sound = soundObject.AddComponent<SoundManager>(
        content.sound, &oneShot.AddComponent<engine::AudioSource>(), &longPlay.AddComponent<engine::AudioSource>());

    VibrationController& vibration =
        scene.CreateGameObject("VibrationController").AddComponent<VibrationController>();

    // Until the settings screen applies them at its Init, the stored switches are applied here.
    const Storage& storage = Storage::Shared();
    // With storage not enabled, its switches are not consulted and both sound and vibration start
    // on.
    const bool soundOn = storage.IsEnabled() ? storage.IsSoundEnabled() : true;
    // The volume is set on the listener, not on one source, so it covers both sources above.
    engine::AudioListener::SetVolume(soundOn ? 1.0f : 0.0f);
    vibration.isActive = storage.IsEnabled() ? storage.IsVibrationEnabled() : true;

    GameFeedback& feedback = scene.CreateGameObject("GameFeedback").AddComponent<GameFeedback>(content.vibrations, &vibration, &sound);
    return {&sound, &feedback};
}

}  // namespace pellimo::app
