// The content checker's look at the cosmetic archives: every member of the three kinds has its
// archive and every icon pack is there, each holds what the asset manager relies on (a human
// skin's material, a shape's mesh as its third object, a ladle skin's material per shape, an icon
// per item under its name), and no two icons of a pack are alike.
#pragma once

#include <filesystem>

#include "game/content/ContentError.h"

namespace pellimo {

// `dataFolder` is the read-only data folder (its AssetBundles/Android holds the archives).
// Appends one fault per problem, naming the archive, the object and what is wrong.
void CheckCosmeticArchives(const std::filesystem::path& dataFolder, ContentErrors& errors);

}  // namespace pellimo
