#pragma once
// The table of the five best times.

#include "platform/control_array.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "scaling/ppp.h"

namespace game {

class FrmHanking : public platform::Form {
public:
    FrmHanking();

    platform::ControlArray<platform::Label> Label1; // title, then the places
    platform::ControlArray<platform::Label> Label2; // times
    platform::ControlArray<platform::Label> Label3; // names
    platform::Image Image3;                         // title strip
    platform::Image Image1;                         // close glyph
    scaling::PPP PPP1;

protected:
    void Form_Load() override;
    void Form_KeyDown(int KeyCode) override;
    void Form_Click() override;
};

} // namespace game
