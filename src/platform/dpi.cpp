/*
 * Holds the screen DPI, 96 until set to a value from 24 to 960, and converts between twips and
 * pixels with it.
 */
#include "platform/dpi.h"

#include <cmath>

namespace platform {
namespace {

int dpiInUse = StandardDpi;

} // namespace

int screenDpi() { return dpiInUse; }

void setScreenDpi(int dpi)
{
    dpiInUse = dpi >= 24 && dpi <= 960 ? dpi : StandardDpi;
}

double twipsPerPixel() { return StandardTwipsPerPixel * StandardDpi / dpiInUse; }

double twipsAtScreenDpi(double standardTwips) { return standardTwips * StandardDpi / dpiInUse; }

double twipsAsSet(double twips, int pixels, double twipsPerPixel)
{
    // For example, 100 twips at 15 a pixel round to 7 pixels: a width still of 7 keeps the 100,
    // and any other width gives pixels times 15.
    const bool stillThere = std::isfinite(twips) && std::lround(twips / twipsPerPixel) == pixels;
    return stillThere ? twips : pixels * twipsPerPixel;
}

} // namespace platform
