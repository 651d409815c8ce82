#include "about/about_window.h"

namespace about {

// The About window is not there yet; its button does nothing meanwhile.
void showAboutWindow() {}

} // namespace about
