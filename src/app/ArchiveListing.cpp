// `pellimo --list-archive FILE`.
#include "app/ArchiveListing.h"

#include <cstdio>

#include "engine/platform/AssetArchive.h"

namespace pellimo::app {

int ListArchive(const std::string& path) {
    try {
        const auto archive = engine::AssetArchive::Open(path);
        // Loads every object before the first line is printed, so an archive that fails to decode
        // leaves no partial listing on standard output.
        const auto objects = archive.LoadAll();
        for (size_t i = 0; i < objects.size(); ++i) {
            std::printf("%zu %s %s\n", i, engine::ArchiveObjectKindName(objects[i].kind), objects[i].name.c_str());
        }
        return 0;
    } catch (const engine::ArchiveError& e) {
        // Exceptions of other types pass through to the caller.
        std::fprintf(stderr, "pellimo: %s\n", e.what());
        return 1;
    }
}

}  // namespace pellimo::app
