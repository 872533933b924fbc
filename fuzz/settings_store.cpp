// Fuzz target: the bytes as "settings.json", loaded by the settings store on the in-memory file
// layer. The store must start (never throw), keep only ints and texts, and a loaded store saved
// and loaded again must hold the same values, with no warning the second time.
#include "engine/platform/DataFolder.h"
#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/SettingsStore.h"
#include "FuzzSupport.h"

namespace {

// Every key with its kind and value, as one text.
std::string Describe(const engine::SettingsStore& store) {
    std::string text;
    for (const std::string& key : store.Keys()) {
        text += key + (store.HoldsInt(key) ? "=i" + std::to_string(store.GetInt(key))
                                           : "=s" + store.GetString(key)) + '\n';
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog log;
    engine::MemoryFileSystem fs;
    fs.PutFile("/d/settings.json", std::string(fuzz::Bytes(data, size)));
    std::string loaded;
    {
        engine::SettingsStore store{engine::DataFolder("/d", fs)};
        loaded = Describe(store);
        // A change writes every value: the first key set to what it holds, or a key set and
        // deleted again in an empty store.
        const std::vector<std::string> keys = store.Keys();
        if (keys.empty()) {
            store.SetInt("FUZZ_KEY", 1);
            store.DeleteKey("FUZZ_KEY");
        } else if (store.HoldsInt(keys[0])) {
            store.SetInt(keys[0], store.GetInt(keys[0]));
        } else {
            store.SetString(keys[0], store.GetString(keys[0]));
        }
        FUZZ_REQUIRE(store.IsSaved(), "the memory layer never fails");
    }
    const int warnings = log.warnings;
    engine::SettingsStore again{engine::DataFolder("/d", fs)};
    FUZZ_REQUIRE(Describe(again) == loaded, "saved and reloaded, the values changed");
    FUZZ_REQUIRE(log.warnings == warnings, "a file the store wrote is damaged");
    FUZZ_REQUIRE(log.errors == 0, "an error on a layer that never fails");
    for (const auto& [path, content] : fs.Files()) {
        FUZZ_REQUIRE(path.rfind("/d/", 0) == 0, "a file outside the data folder: " + path);
    }
    return 0;
}
