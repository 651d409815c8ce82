#pragma once
// The start-up window: sets the program's title and folders, shows the
// version, waits a moment, opens the game window and closes itself.

#include "platform/controls.h"
#include "platform/form.h"
#include "scaling/ppp.h"

namespace game {

class FrmSplash : public platform::Form {
public:
    FrmSplash();

    platform::PictureBox Picture1; // measures the picture for the DPI check
    platform::Label Label3;        // the version
    scaling::PPP PPP1;             // fits the window to the screen's DPI

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

// The folder of the program file, never ending in a separator.
QString programFolder();

} // namespace game
