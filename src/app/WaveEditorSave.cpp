// WaveEditorSave: the content checker run over the edited wave, then the atomic write.
#include "app/WaveEditorSave.h"

#include "app/ContentCheck.h"
#include "engine/platform/AtomicFile.h"
#include "game/editor/FileOverDisk.h"

namespace pellimo::app {

// Writes nothing to disk: the document's text only stands in for its file while the folder is
// read. `wave` stays null when there are errors, and also when the content is fine but no level
// uses the file.
EditedWaveCheck CheckEditedWave(const std::filesystem::path& contentDir, const editor::WaveDocument& doc) {
    EditedWaveCheck check;
    editor::FileOverDisk files(contentDir / doc.File(), doc.Write());
    const ContentReport report = CheckedContent(contentDir, {}, files);
    for (const ContentError& e : report.errors) check.errors.push_back(e.ToLine());
    for (const ContentError& w : report.warnings) check.warnings.push_back("warning: " + w.ToLine());
    if (!check.ok() || !report.content.levelManager) return check;
    // Baked random levels are searched too, as a wave may be played from there alone.
    for (const auto* list : {&report.content.levelManager->levels, &report.content.levelManager->bakedRandomLevels}) {
        for (const auto& level : *list) {
            for (const auto& wave : level->waves) {
                if (wave->file == doc.File()) check.wave = wave;
            }
        }
    }
    return check;
}

// A refused edit returns the errors alone and leaves the file untouched. After a write the lines
// start with the saved path, and the checker's warnings follow it.
WaveSaveResult SaveEditedWave(const std::filesystem::path& contentDir, const editor::WaveDocument& doc) {
    WaveSaveResult result;
    EditedWaveCheck check = CheckEditedWave(contentDir, doc);
    if (!check.ok()) {
        result.lines = std::move(check.errors);
        return result;
    }
    const std::filesystem::path path = contentDir / doc.File();
    // The document is const here, so it cannot have changed between the check above and this
    // write.
    const engine::FileResult written = engine::WriteFileAtomically(path, doc.Write());
    if (!written.ok) {
        result.lines.push_back(path.generic_string() + ": cannot be written: " + written.reason);
        return result;
    }
    result.written = true;
    result.lines.push_back("saved " + path.generic_string());
    for (std::string& w : check.warnings) result.lines.push_back(std::move(w));
    return result;
}

// Fails in two ways, both with a null result: an unreadable file has its message made here, while
// text that is no valid wave has it set by Parse.
std::unique_ptr<editor::WaveDocument> OpenWave(const std::filesystem::path& contentDir, const std::string& rel,
                                               std::string& error) {
    const std::filesystem::path path = contentDir / rel;
    std::string reason;
    const std::optional<std::string> text = engine::ReadWholeFile(path, &reason);
    if (!text) {
        error = path.generic_string() + ": cannot be read: " + reason;
        return nullptr;
    }
    return editor::WaveDocument::Parse(*text, rel, &error);
}

}  // namespace pellimo::app
