// The size of the game's screen in pixels: the drawing area the camera and the UI fill (in a
// window, the letterboxed game viewport; headless, the --window size). Pointer positions and UI
// rectangles are in these pixels, origin at the top-left corner, x to the right, y downwards.
#pragma once

namespace engine {

class Screen {
public:
    static int Width();
    static int Height();
    // Width / height. The size starts at 540 x 960 until a loop sets it.
    static float Aspect();
    // Set by the window or headless loop; sizes below 1 are taken as 1.
    static void SetSize(int width, int height);
};

}  // namespace engine
