#pragma once
// Asks the name of the player whose time has just entered the ranking.

#include "platform/controls.h"
#include "platform/form.h"
#include "scaling/ppp.h"

namespace game {

class FrmSeuNome : public platform::Form {
public:
    FrmSeuNome();

    platform::Label Label1;          // title
    platform::Label Label2;          // prompt
    platform::TextBox Text1;         // the name
    platform::CommandButton Command1; // OK
    platform::Image Image3;          // title strip
    platform::Image Image1;          // close glyph
    scaling::PPP PPP1;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_KeyDown(int KeyCode) override;
};

} // namespace game
