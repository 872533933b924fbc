// AudioClip: WAV reading and the one conversion to the mixer's format, both by SDL.
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

namespace engine {

// Turns a WAV file, or samples handed over directly, into a clip shared as const. Load has SDL
// decode the file, converts the bytes in a scratch buffer, copies them out as floats and finishes
// through FromSamples, which pads an odd sample count with one zero so that every frame has a left
// and a right value.
std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->samples_ = std::move(samples);
    if (clip->samples_.size() % kChannels != 0) clip->samples_.push_back(0.0f);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& path, std::string& error) {
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &length)) {
        error = "cannot read sound '" + path + "': " + SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, kChannels, kRate) < 0) {
        error = "cannot convert sound '" + path + "': " + SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    // The conversion works in place in a buffer len_mult times the input.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    // The bytes are copied by now, so the failure return further down has no SDL memory to
    // release.
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = "cannot convert sound '" + path + "': " + SDL_GetError();
        return nullptr;
    }
    // Without a needed conversion len_cvt is not filled in, and the input length already is the
    // result's.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return FromSamples(path, std::move(samples));
}

}  // namespace engine
