#include "platform/dpi.h"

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

} // namespace platform
