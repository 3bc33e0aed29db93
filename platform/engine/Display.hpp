#pragma once
// What the game asks of the screen and what the host reports of it. The host reads the
// frame-rate target to pace its loop; a host with no screen leaves the screen size at 0.
namespace zt {

struct DisplaySettings {
    int screenWidth = 0;   // pixels, set by the host; 0 when there is no screen (headless, minimised)
    int screenHeight = 0;
    int renderWidth = 0;   // asked for by the game; 0 until it asks
    int renderHeight = 0;
    bool fullScreen = false;    // asked for; the desktop window stays a window
    int targetFrameRate = -1;   // -1: the display's own refresh rate
    int vSyncCount = 0;         // 0: the host paces frames itself
};

}  // namespace zt
