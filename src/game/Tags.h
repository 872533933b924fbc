// The object tags the contact rules test.
#pragma once

namespace pellimo {

struct Tags {
    static constexpr const char* PLAYER = "Player";                        // the ladle's body
    static constexpr const char* CATCH_ZONE = "CatchZone";                 // inside the ladle's bowl
    static constexpr const char* BLOCK_CATCH_ZONE = "BlockCatchZone";      // the bowl's mouth
    static constexpr const char* EXIT = "Exit";                            // escape exits
    static constexpr const char* TARGET = "Target";                        // delivery targets
    static constexpr const char* CATCH_BUFFER_ZONE = "CatchBufferZone";    // zone around the bowl
    static constexpr const char* GRAVITY_SPHERE = "GravitySphere";         // an exit's or target's pull
    static constexpr const char* HUMAN_BODY = "HumanBody";                 // human body parts
    static constexpr const char* DESTROYER_OBSTACLE = "DestroyerObstacle"; // deadly obstacles
    static constexpr const char* UNTAGGED = "Untagged";                    // harmless obstacles
};

}  // namespace pellimo
