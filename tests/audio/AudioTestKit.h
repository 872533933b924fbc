// A runtime with an AudioSystem pulled by the frame loop (as headless), a source to play on, and
// clips of constant level, so a mixed block says exactly what was summed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace audiotest {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFramesPerFrame = 800;  // 48 kHz / 60

// `frames` stereo frames, every sample `level`.
inline std::shared_ptr<const engine::AudioClip> Constant(float level, size_t frames) {
    return engine::AudioClip::FromSamples("constant", std::vector<float>(frames * 2, level));
}

class AudioScene : public ::testing::Test {
protected:
    AudioScene() { engine::AudioListener::SetVolume(1.0f); }
    ~AudioScene() override { engine::AudioListener::SetVolume(1.0f); }

    engine::AudioSource& NewSource(const char* name = "Speaker") {
        return runtime.ActiveScene().CreateGameObject(name).AddComponent<engine::AudioSource>();
    }
    // One block straight from the mixer (what a device callback gets).
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2, -7.0f);
        audio.Mixer().Mix(out.data(), frames);
        return out;
    }

    engine::Runtime runtime;
    engine::AudioSystem audio{runtime};
};

}  // namespace audiotest
