// The interface's sounds reach the game scene's sound manager: a catch label rising is heard in
// the run's recorded audio, and a run without one is silent over the same stretch.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/TempFolder.h"
#include "support/ProgramRun.h"

namespace pellimo {
namespace {

// The loudest sample of a 16-bit stereo WAV (44-byte header) between two times [s].
int Peak(const std::filesystem::path& wav, double from, double to) {
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44) return -1;
    const size_t first = 44 + static_cast<size_t>(from * 48000) * 4;
    const size_t last = std::min(bytes.size(), 44 + static_cast<size_t>(to * 48000) * 4);
    int peak = 0;
    for (size_t i = first; i + 1 < last; i += 2) {
        const auto v = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    return peak;
}

TEST(UiSoundInGame, ARisingCatchLabelIsHeard) {
    testing_support::TempFolder dir;
    testing_support::WriteFile(dir / "quiet.txt", "0 SetState [{\"CommonLevel\":{\"waveLabelState\":\"NONE\",\"currentLevel\":3}}, null]\n");
    testing_support::WriteFile(dir / "catch.txt", "0 SetState [{\"CommonLevel\":{\"waveLabelState\":\"NONE\",\"currentLevel\":3}}, null]\n"
                                                  "0.5 SpawnHumansCounter [[0.5, 0.5, 0]]\n");
    for (const char* name : {"quiet", "catch"}) {
        const auto run = Pellimo("--headless --level 3 --frames 90 --ui-script " + (dir / (std::string(name) + ".txt")).string() +
                                 " --audio-out " + (dir / (std::string(name) + ".wav")).string() + " --data-dir " +
                                 (dir / (std::string(name) + "-data")).string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    EXPECT_EQ(Peak(dir / "quiet.wav", 0.5, 1.5), 0);
    EXPECT_GT(Peak(dir / "catch.wav", 0.5, 1.5), 1000) << "the caught-human clip plays from the label's launch";
}

}  // namespace
}  // namespace pellimo
