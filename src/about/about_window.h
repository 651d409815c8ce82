#pragma once
// The About window with the update check.

namespace platform {
class Form;
}

namespace about {

// A version of the program, as major.minor.revision.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The version of this build.
ProgramVersion programVersion();

// Shows the About window modally, centred over owner (over the screen when
// there is none).
void showAboutWindow(platform::Form *owner = nullptr);

} // namespace about
