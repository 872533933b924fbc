// AudioListener: the master volume every voice is heard through, 0 (silence) to 1. It is applied
// live, on the next mixed block, to voices already playing as well; at 0 the mixer writes exact
// zeros. Process-wide, like the one listener of a phone game; any thread may read it.
#pragma once

namespace engine {

class AudioListener {
public:
    static float Volume();
    // Clamped to 0..1 (NaN counts as 0).
    static void SetVolume(float volume);
};

}  // namespace engine
