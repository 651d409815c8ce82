#pragma once
// Fitting the skinned windows to the screen's DPI.

namespace platform {
class Form;
class PictureBox;
}

namespace scaling {

// The start-up window's check, run while it loads: refits the window when
// the screen is not at 96 DPI and its picture no longer matches it.
void fitStartupWindowToDpi(platform::Form &window, platform::PictureBox &measure);

// The game window's check, the last step of its load.
void fitGameWindowToDpi(platform::Form &window, platform::PictureBox &measure);

} // namespace scaling
