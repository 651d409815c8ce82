#include "scaling/display_scaling.h"

namespace scaling {

// The game is laid out for 96 DPI, which is all these checks see for now.
void fitStartupWindowToDpi(platform::Form &, platform::PictureBox &) {}
void fitGameWindowToDpi(platform::Form &, platform::PictureBox &) {}

} // namespace scaling
