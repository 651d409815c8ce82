#pragma once
// Fitting the skinned windows to the screen's DPI: the DPI stored in the
// registry, and the check each window runs while it loads.

namespace platform {
class Form;
class PictureBox;
}

namespace scaling {

class PPP;

// "AppliedDPI" of the registry, or lDefault when it cannot be read.
int appliedDpi(int lDefault);

// Runs the platform at the registry's DPI (96 when it holds none); once at
// start, before the first window is made.
void useRegistryDpi();

// The start-up window's check, run while it loads: refits the window when
// the screen is not at 96 DPI and its picture no longer matches it.
void fitStartupWindowToDpi(platform::Form &window, platform::PictureBox &measure, PPP &PPP1);

// The game window's check, the last step of its load: it decides AjusteDpi
// for the rest of the program.
void fitGameWindowToDpi(platform::Form &window, platform::PictureBox &measure, PPP &PPP1);

// A dialog's last load step: refits it while AjusteDpi is set.
void fitDialogToDpi(platform::Form &dialog, PPP &PPP1);

} // namespace scaling
