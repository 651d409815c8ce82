/*
 * Dispatches the form's menu buttons, Label3 by index, and the close, title-strip and about
 * images. Each click plays the click sound first.
 */
#include "game/form1.h"

#include "about/about_window.h"
#include "game/dialogs/menu_dialogs.h"
#include "platform/services.h"
#include "services/helpers.h"
#include "services/skinned_windows.h"

namespace game {

using services::TocaSom;

void Form1::Label3_Click(int Index)
{
    TocaSom(QStringLiteral("click.wav"));
    // Index 0 is new game or give up, 1 restart, 2 load, 3 save, 4 ranking and 5 exit. Save is
    // refused once the puzzle is fully solved.
    switch (Index) {
    case 0:
        NewGameOrGiveUp();
        break;
    case 1:
        Restart();
        break;
    case 2:
        showLoadDialog();
        break;
    case 3:
        if (TudoResolvido)
            platform::msgBox(QStringLiteral("O jogo atual já está completamente resolvido"));
        else
            showSaveDialog();
        break;
    case 4:
        showRankingDialog();
        break;
    case 5:
        TocaSom(QStringLiteral("click.wav"));
        platform::endProgram();
    }
}

// Pressing any button on a menu button frames it; releasing removes the frame.
void Form1::Label3_MouseDown(int Index) { Label3[Index].setBorderStyle(1); }
void Form1::Label3_MouseUp(int Index) { Label3[Index].setBorderStyle(0); }

void Form1::Image2_Click()
{
    TocaSom(QStringLiteral("click.wav"));
    platform::endProgram();
}

// Moving over the title strip drags the window, with the pressed button passed on.
void Form1::Image3_MouseMove(int Button) { services::DragByTitleStrip(*this, Button); }

void Form1::Image8_Click() { about::showAboutWindow(this); }

} // namespace game
