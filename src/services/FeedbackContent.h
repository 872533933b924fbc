// FeedbackContent: the sound and vibration assets, read and checked from the content folder.
//
//   sounds/SoundConfig.json    the SoundConfig: per effect {"clip": "sounds/<effect>.wav", "volume": 0..1}
//   sounds/*.wav               the clips (read and converted here, once)
//   vibration/<name>.json      the seven VibrationConfigs ("Vibration_HumamCollect", ...)
// Faults name file, field and value like the rest of the content: a clip that is missing or not
// a readable WAV, a volume outside 0..1, negative milliseconds, an unknown iOSFeedbackType.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "game/content/ContentError.h"
#include "services/SoundConfig.h"
#include "services/VibrationConfig.h"

namespace pellimo {

struct FeedbackContent {
    std::shared_ptr<const SoundConfig> sound;  // never null after reading
    std::map<std::string, std::shared_ptr<const VibrationConfig>> vibrations;  // by asset name
};

FeedbackContent ReadFeedbackContent(const std::filesystem::path& dir, ContentErrors& errors);

}  // namespace pellimo
