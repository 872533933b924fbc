// UiScript: the interface's operations replayed from a text file, for the interface's own tests
// and screenshots (--ui-script). One operation per line:
//   <seconds> <operation> <JSON arguments array>
// e.g. `0.5 SetState [{"CommonLevel":{"waveLabelState":"FIRST","currentLevel":3}}, null]` or
// `1 SetPoints [3, 10, "SECOND"]`. Operations are those of IGameScreens (SetState takes the state
// or null and the delay or null; SetCoins the coins, the animate flag and a world point [x,y,z] or
// null; SpawnHumansCounter a viewport point [x,y,z]) plus `TimeScale [s]`, the game's time scale.
// Seconds are unscaled time since the start and never decrease. Empty lines and lines starting
// with '#' are skipped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/IGameScreens.h"
#include "game/content/ContentError.h"

namespace pellimo {

struct UiScriptStep {
    double seconds = 0.0;
    int line = 0;
    std::string operation;  // as written
    // Calls the operation on `screens`, or sets the time scale through `setTimeScale`.
    std::function<void(IGameScreens& screens, const std::function<void(float)>& setTimeScale)> run;
};

struct UiScript {
    std::vector<UiScriptStep> steps;

    // Every bad line is one ContentError: file "NAME:LINE", field ("seconds", "operation",
    // "args", "args[1]", "args[0].CommonLevel.currentLevel"...) and value. Throws ContentLoadError
    // with all of them.
    static UiScript Parse(std::string_view text, const std::string& fileName);
    // As Parse; a file that cannot be read is one error naming it.
    static UiScript Load(const std::string& path);
};

}  // namespace pellimo
