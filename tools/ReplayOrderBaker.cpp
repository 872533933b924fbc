// pellimo_bake_replay_order: bakes the replay order of a content folder's levels (the order
// levels come in past the authored list) from a fixed seed and writes it into
// LevelManagerConfig.json as "bakedRandomLevels", so every player gets the same order.
//
//   pellimo_bake_replay_order CONTENT_DIR [--seed S] [--print]
//
// The order is the game's own GenerateRandomOrder, with the engine's random source seeded with
// S (default: the game's kReplayOrderSeed). --print lists it instead of writing. The file keeps
// its other fields and their order; lists are laid out one entry per line, as shipped.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "game/content/GameContent.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "pellimo_bake_replay_order: %s\n", message.c_str());
    return 2;
}

// The shipped layout: two-space indent, a list of names one per line, other values on their key's
// line.
std::string Layout(const nlohmann::ordered_json& j) {
    std::ostringstream out;
    out << "{\n";
    size_t i = 0;
    for (const auto& [key, value] : j.items()) {
        out << "  " << nlohmann::json(key).dump() << ": ";
        if (value.is_array() && !value.empty()) {
            out << "[\n";
            for (size_t k = 0; k < value.size(); ++k)
                out << "    " << value[k].dump() << (k + 1 < value.size() ? ",\n" : "\n");
            out << "  ]";
        } else {
            out << value.dump();
        }
        out << (++i < j.size() ? ",\n" : "\n");
    }
    out << "}\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Fail("usage: pellimo_bake_replay_order CONTENT_DIR [--seed S] [--print]");
    const std::filesystem::path dir = argv[1];
    uint64_t seed = pellimo::kReplayOrderSeed;
    bool print = false;
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--print") {
            print = true;
        } else if (flag == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            seed = std::strtoull(argv[++i], &end, 10);
            if (!end || *end) return Fail(std::string("--seed needs a whole number, not ") + argv[i]);
        } else {
            return Fail("unknown argument " + flag);
        }
    }
    try {
        pellimo::GameContent content = pellimo::LoadContent(dir);
        pellimo::LevelManagerConfig& levels = *content.levelManager;
        engine::Random::InitState(seed);
        levels.GenerateRandomOrder();
        nlohmann::ordered_json order = nlohmann::ordered_json::array();
        for (const auto& level : levels.bakedRandomLevels) order.push_back(level->file);
        if (print) {
            for (const auto& name : order) std::printf("%s\n", name.get<std::string>().c_str());
            return 0;
        }
        const std::filesystem::path file = dir / "LevelManagerConfig.json";
        nlohmann::ordered_json json;
        {
            std::ifstream in(file);
            json = nlohmann::ordered_json::parse(in);
        }
        // Right after the authored list, where a reader looks for it.
        nlohmann::ordered_json out;
        for (const auto& [key, value] : json.items()) {
            if (key == "bakedRandomLevels") continue;
            out[key] = value;
            if (key == "levels") out["bakedRandomLevels"] = order;
        }
        const std::filesystem::path temp = file.string() + ".tmp";
        {
            std::ofstream o(temp, std::ios::trunc);
            o << Layout(out);
            if (!o) return Fail("cannot write " + temp.string());
        }
        std::filesystem::rename(temp, file);
        std::printf("pellimo_bake_replay_order: %zu levels baked into %s (seed %llu)\n", order.size(),
                    file.string().c_str(), static_cast<unsigned long long>(seed));
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}
