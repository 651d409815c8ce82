#pragma once
// The About window with the update check.

namespace about {

// Shows the About window modally.
void showAboutWindow();

} // namespace about
