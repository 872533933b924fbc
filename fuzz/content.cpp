// Fuzz target: the shipped content on the in-memory file layer with one file replaced by the
// bytes after the first, which picks the file. LoadContent (ReadContent, then its faults thrown)
// gives the content, or throws only ContentLoadError with its ContentErrors, each naming a file of
// the folder (a JSON type error or any other exception is a finding).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/platform/MemoryFileSystem.h"
#include "FuzzSupport.h"
#include "game/content/GameContent.h"

namespace {

struct Shipped {
    std::vector<std::pair<std::string, std::string>> files;  // path under /c, text
};

const Shipped& ShippedContent() {
    static const Shipped shipped = [] {
        Shipped s;
        const std::filesystem::path dir = PELLIMO_SHIPPED_CONTENT_DIR;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            s.files.emplace_back("/c/" + entry.path().lexically_relative(dir).generic_string(), text.str());
        }
        std::sort(s.files.begin(), s.files.end());
        if (s.files.empty()) fuzz::Finding("no shipped content under " + dir.string());
        return s;
    }();
    return shipped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::QuietLog log;
    const Shipped& shipped = ShippedContent();
    engine::MemoryFileSystem fs;
    for (const auto& [path, text] : shipped.files) fs.PutFile(path, text);
    const std::string& replaced = shipped.files[data[0] % shipped.files.size()].first;
    fs.PutFile(replaced, std::string(fuzz::Bytes(data + 1, size - 1)));

    // LoadContent is ReadContent, then its faults thrown: one read covers both.
    try {
        pellimo::GameContent content = pellimo::LoadContent("/c", fs);
        FUZZ_REQUIRE(content.levelManager && content.giftConfig && content.defaultCoinBonus,
                     "loaded content is missing an asset");
    } catch (const pellimo::ContentLoadError& e) {
        FUZZ_REQUIRE(!e.Errors().empty(), "refused with no fault named");
        for (const pellimo::ContentError& fault : e.Errors()) {
            FUZZ_REQUIRE(fault.file.rfind("/c", 0) == 0, "a fault naming no file of the folder: " + fault.ToLine());
            FUZZ_REQUIRE(!fault.message.empty(), "a fault with no message: " + fault.ToLine());
        }
    }
    return 0;
}
