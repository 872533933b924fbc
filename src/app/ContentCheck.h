// The content folder of a run, and `pellimo --check-content [DIR]`.
#pragma once

#include <filesystem>
#include <string>

#include "game/content/GameContent.h"

namespace pellimo {
struct FeedbackContent;
}

namespace pellimo::app {

// --content-dir when given, else $PELLIMO_CONTENT_DIR, else the content shipped with the build.
std::filesystem::path ResolveContentDir(const std::string& contentDirFlag);

// ReadContent, then the ladle's and camera's assets and the physics layer matrix: every fault of
// the content a run plays from.
// With `feedback`, the sounds and vibrations read are kept there.
ContentReport ReadAllContent(const std::filesystem::path& dir, FeedbackContent* feedback = nullptr,
                             engine::FileSystem& fs = engine::RealFileSystem());

// The physics layer matrix of a content folder.
std::filesystem::path LayerMatrixPath(const std::filesystem::path& dir);

// Writes each fault as one line "FILE: FIELD = VALUE: MESSAGE" to standard error.
void PrintContentErrors(const ContentErrors& errors);

// Everything CheckContent checks, the folder read through `fs`, the faults in the report.
ContentReport CheckedContent(const std::filesystem::path& dir, const std::filesystem::path& assetsDir = {},
                             engine::FileSystem& fs = engine::RealFileSystem());

// Reads and checks every asset under `dir`: prints each fault, one line each, and returns 1 if
// there is any; otherwise prints one line saying how much was read and returns 0.
// With `assetsDir` (the read-only data folder), its cosmetic archives are checked too.
int CheckContent(const std::filesystem::path& dir, const std::filesystem::path& assetsDir = {});

}  // namespace pellimo::app
