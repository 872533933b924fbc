// AssetFile: reading one asset file of the content folder for the subsystems that keep their own
// readers (the ladle and camera, sounds and vibrations, gifts, the interface's widgets and
// screens), with faults worded as the rest of the content's.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/content/ContentError.h"
#include "game/content/JsonFields.h"

namespace pellimo {

// The parsed file `rel` under `dir`, or null: absent (no fault; the asset keeps its defaults) or
// unreadable, too large or not JSON (a fault naming the file).
std::unique_ptr<nlohmann::json> ParseOptionalAsset(const std::filesystem::path& dir,
                                                   const std::string& rel, ContentErrors& errors);

// The same for an asset that must be there: absent is the fault "file not found".
std::unique_ptr<nlohmann::json> ParseRequiredAsset(const std::filesystem::path& dir,
                                                   const std::string& rel, ContentErrors& errors);

// Checks that the text field `field` names a PNG picture inside the content folder (a relative
// path without ".."). Returns false after recording the fault on `where`.
bool CheckPicturePath(const std::filesystem::path& dir, JsonFields& where, const std::string& field,
                      const std::string& rel);

}  // namespace pellimo
