#pragma once
// The common face of the save and open dialogs: a title, ten slot labels and
// "Cancelar", the label under the pointer shown in blue.

#include "game/dialogs/saved_games.h"
#include "platform/control_array.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "scaling/ppp.h"

#include <array>
#include <cstdint>

namespace game {

class SlotDialog : public platform::Form {
public:
    platform::Label Label1;                          // title
    platform::Image Image3;                          // title strip
    platform::Image Image1;                          // close glyph
    platform::ControlArray<platform::Label> LbSave;  // slots 1 to 10, 11 "Cancelar"
    scaling::PPP PPP1;

protected:
    struct Layout {
        QString picture;
        QString title;
        int titleLeft, titleTop, titleWidth;
        int stripLeft, stripTop;
        int closeLeft, closeTop;
        int slotLeft, slotTop;
        int cancelLeft, cancelTop, cancelWidth;
        int pppLeft, pppTop, pppWidth, pppHeight;
        QString emptyText;  // what an empty slot shows
    };
    explicit SlotDialog(const Layout &layout);

    // Region, centring, each slot's name or the text of an empty slot, and
    // the fitting to the screen's DPI.
    void Form_Load() override;
    // Whether slot k holds a name in the file, whatever its label shows.
    bool slotFilled(int k) const { return filled_[k]; }
    // The click sound; "Cancelar" closes, a slot goes to slotChosen.
    void LbSave_Click(int Index);
    virtual void slotChosen(int k) = 0;
    void LbSave_MouseMove(int Index);

    uint8_t UltimoItem = 0;

private:
    QString emptyText_;
    std::array<bool, MaxLocais + 1> filled_{};
};

class FrmSalvar : public SlotDialog {
public:
    FrmSalvar();

protected:
    void slotChosen(int k) override;
};

class FrmCarregar : public SlotDialog {
public:
    FrmCarregar();

protected:
    void slotChosen(int k) override;
};

// Asks the name of a save and writes the slot.
class FrmSalvar2 : public platform::Form {
public:
    explicit FrmSalvar2(platform::Form *slotDialog = nullptr);

    platform::Label Label1;          // title
    platform::Label Label2;          // prompt
    platform::TextBox Text1;         // the save's name
    platform::CommandButton Command1; // OK
    platform::Label Label3;          // the slot number
    platform::Image Image1;          // close glyph
    platform::Image Image3;          // title strip
    scaling::PPP PPP1;

    void SalvarJogo(int n, const QString &NomeJogo);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int KeyCode) override;

private:
    void Command1_Click();
    platform::Form *slotDialog_;
};

} // namespace game
