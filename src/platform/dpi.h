#pragma once
// The DPI the windows run at.  A pixel is 15 x 96 / dpi twips, a font of
// p points is drawn p x dpi / 72 pixels high, and pictures keep their pixel
// size.  The program sets it once at start, before the first window is
// made; until then it is the standard 96.

namespace platform {

constexpr int StandardDpi = 96;
// Twips to the pixel at the standard DPI, the unit the windows are laid out in.
constexpr double StandardTwipsPerPixel = 15.0;

int screenDpi();
// A value that no screen has (below 24 or above 960, 0 and the missing
// value -1 among them) gives the standard DPI.
void setScreenDpi(int dpi);

// Twips to the pixel at the screen's DPI.
double twipsPerPixel();

// A distance laid out in twips of the standard DPI, in twips of the
// screen's: the same pixels.
double twipsAtScreenDpi(double standardTwips);

// A position or size set in twips, as read back: the twips as set while
// the window or control still has the pixels they gave (only twips fall
// between pixels), else the pixels it has, in twips.
double twipsAsSet(double twips, int pixels, double twipsPerPixel);

} // namespace platform
