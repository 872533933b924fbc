// The run's sound device, recording and haptics.
#include "app/SoundOutput.h"

#include "app/CommandLine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/sdk/Haptics.h"

namespace pellimo::app {

void StartSoundOutput(const AppOptions& options, engine::AudioSystem& audio, bool window, bool frameByFrame) {
    if (window) audio.OpenDevice(frameByFrame ? engine::AudioSystem::Pull::FRAME_LOOP : engine::AudioSystem::Pull::DEVICE);
    if (options.audioOut) {
        std::string error;
        if (!audio.StartRecording(*options.audioOut, error)) engine::Log::Error("--audio-out: " + error);
    }
    std::string dataFolder;
    try {
        dataFolder = engine::ResolveDataFolder(options.dataDir).string();
    } catch (const engine::InvalidOperationError&) {
        // No data folder: the run was refused before this; haptics keep no record.
    }
    engine::Haptics::Start(dataFolder, window);
}

void FinishSoundOutput(engine::AudioSystem& audio) {
    std::string error;
    if (!audio.FinishRecording(error)) engine::Log::Error("--audio-out: " + error);
    engine::Haptics::Stop();
}

}  // namespace pellimo::app
