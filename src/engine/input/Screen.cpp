// The process-wide screen size.
#include "engine/input/Screen.h"

#include <algorithm>

namespace engine {
namespace {
// Holds one screen size for the whole process. SetSize keeps both sides at 1 or more, so Aspect
// never divides by zero.
int screenWidth = 540;
int screenHeight = 960;
}  // namespace

int Screen::Width() { return screenWidth; }
int Screen::Height() { return screenHeight; }
float Screen::Aspect() { return static_cast<float>(screenWidth) / static_cast<float>(screenHeight); }

void Screen::SetSize(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

}  // namespace engine
