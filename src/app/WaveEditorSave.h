// Checking, saving and replaying an edited wave. The edited text is read with the rest of the
// content folder in its file's place and put through every check `--check-content` makes; only
// when none fails is the file written (atomically) into the folder the game read, or the wave
// handed to the level controller for play.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/WaveTemplate.h"
#include "game/editor/WaveDocument.h"

namespace pellimo::app {

struct EditedWaveCheck {
    std::vector<std::string> errors;    // the checker's lines, "FILE: FIELD = VALUE: MESSAGE"
    std::vector<std::string> warnings;  // its warning lines, "warning: ..."
    std::shared_ptr<const WaveTemplate> wave;  // the edited wave as the game reads it: no error, and a level plays it
    bool ok() const { return errors.empty(); }
};

// The content folder `contentDir` checked with the document's text in place of its file.
EditedWaveCheck CheckEditedWave(const std::filesystem::path& contentDir, const editor::WaveDocument& doc);

struct WaveSaveResult {
    bool written = false;
    std::vector<std::string> lines;  // the checker's errors (nothing written), or what was written
};

// Checks the edited wave and, when the check passes, writes it to contentDir/doc.File().
WaveSaveResult SaveEditedWave(const std::filesystem::path& contentDir, const editor::WaveDocument& doc);

// Reads a wave file of the content folder into a document; null with `error` set when it cannot.
std::unique_ptr<editor::WaveDocument> OpenWave(const std::filesystem::path& contentDir, const std::string& rel,
                                               std::string& error);

}  // namespace pellimo::app
