// InstallWave: levels are shared and read-only in play, so a level that plays the wave is copied
// with the wave swapped, and the copy takes the original's place in both lists.
#include "game/editor/InstallWave.h"

#include <map>

namespace pellimo::editor {

int InstallWave(LevelManagerConfig& config, const std::shared_ptr<const WaveTemplate>& wave) {
    if (!wave) return 0;
    std::map<const Level*, std::shared_ptr<const Level>> replaced;
    std::vector<std::shared_ptr<const Level>> originals;  // alive until done: their addresses are the keys
    int changed = 0;
    for (auto* list : {&config.levels, &config.bakedRandomLevels}) {
        for (std::shared_ptr<const Level>& level : *list) {
            if (!level) continue;
            auto it = replaced.find(level.get());
            if (it == replaced.end()) {
                bool plays = false;
                for (const auto& w : level->waves) plays = plays || (w && w->file == wave->file);
                if (!plays) continue;
                auto copy = std::make_shared<Level>(*level);
                for (auto& w : copy->waves) {
                    if (w && w->file == wave->file) w = wave;
                }
                originals.push_back(level);
                it = replaced.emplace(level.get(), std::move(copy)).first;
            }
            level = it->second;
            ++changed;
        }
    }
    return changed;
}

}  // namespace pellimo::editor
