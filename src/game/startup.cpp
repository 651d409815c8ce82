/*
 * Starts the game. The splash window lays itself out, sets the program and data folders and shows
 * the version. Once it is painted and has paused, it loads and shows the main form, then unloads
 * and deletes itself. Form1::Form_Load reads the used words, the word list and the cells and
 * creates the word-number labels, and Form1::Form_Activate starts the first game only once.
 */
#include "about/about_window.h"
#include "game/form1.h"
#include "game/frm_splash.h"
#include "game/game_data.h"
#include "game/pictures.h"
#include "game/used_words.h"
#include "platform/dpi.h"
#include "platform/program_folder.h"
#include "platform/services.h"
#include "scaling/display_scaling.h"
#include "services/helpers.h"
#include "services/process_state.h"
#include "services/skinned_windows.h"


namespace game {

using namespace services;

// At most one trailing slash is removed: "/a/b//" becomes "/a/b/".
QString programFolder()
{
    QString folder = platform::programFolder();
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

FrmSplash::FrmSplash() : platform::Form(Style::Splash), Picture1(*this), Label3(*this), PPP1(*this)
{
    setCaption(QStringLiteral("Quelvaro Zq"));
    setIcon(applicationIcon());
    setPicture(loadPicture(QStringLiteral("splash")));
    setClientSize(5415, 1350);

    Picture1.move(4920, 1035, 330, 240);
    Picture1.setAutoSize(true);
    Picture1.setVisible(false);

    Label3.move(4620, 270, 480, 195);
    Label3.setAlignment(platform::Alignment::Right);
    Label3.setAutoSize(true);
    Label3.setTransparent(true);
    Label3.setForeColor(platform::rgb(224, 224, 224));

    PPP1.move(300, 750, 330, 270);
}

void FrmSplash::Form_Load()
{
    platform::setAppTitle(QStringLiteral("Quelvaro Zq"));
    // The window is fitted to the DPI before it is centred, so the centring works on the final
    // size.
    scaling::fitStartupWindowToDpi(*this, Picture1, PPP1);
    CentralizaForm(*this);
    // Both folders must be set before the main form loads in Form_Activate, because the word list
    // is read from PastaApp and the used words from PastaDados.
    PastaApp = programFolder();
    PastaDados = joinPath(PastaApp, QStringLiteral("Dados"));
    const about::ProgramVersion version = about::programVersion();
    // For example, version 1.2.3 is shown as "v 1.2.3".
    Label3.setCaption(QStringLiteral("v %1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision));
}

void FrmSplash::Form_Activate()
{
    // The pause shows the window: it starts once the window is painted on
    // the screen, however late a window manager maps it.
    doEventsUntilPainted(3000);
    platform::sleepMs(1000);
    platform::doEvents();
    // The main form is loaded and shown while the splash is still on screen. The splash goes only
    // afterwards, so there is always a window to see.
    form1().load();
    platform::doEvents();
    form1().show();
    unload();
    // Deletion waits for the event loop because this runs inside the splash's own event handler.
    deleteLater();
}

void Form1::Form_Load()
{
    SomLigado = true;
    CarregaJaUsadas();
    ApplyWindowRegion(*this);
    CentralizaForm(*this);

    // Before the cells and numbers are made: they take the pointer from
    // their templates.
    const platform::Picture pointer = Image5.picture();
    Lbt[0].setMouseIcon(pointer);
    Text1[0].setMouseIcon(pointer);
    Label4.setMouseIcon(pointer);

    // A missing list is created empty and counts as success, so only a file that can be neither
    // read nor created stops the program.
    if (!CarregaLista()) {
        platform::msgBox(QStringLiteral("Não foi possível ler nem criar o arquivo \"%1\" na pasta do jogo.")
                             .arg(ArquivoPerguntas));
        platform::endProgram();
    }
    CarregaQuadrados();

    Picespere.setBackColor(AzulJogo);
    Pic_q1.setBackColor(AzulJogo);
    Pic_q2.setBackColor(AzulJogo);

    // Numbers 1 to MaxItens are cloned from template 0. Each takes its top from the previous
    // number and stands 315 units to the right of it, while number 1 starts at the template's
    // left; a template at 100 puts 1 at 100, 2 at 415 and 3 at 730. ExisteObjeto avoids loading an
    // element twice, which the control array refuses.
    for (int i = 1; i <= MaxItens; ++i) {
        platform::doEvents();
        if (!ExisteObjeto(LB, i))
            LB.load(i);
        if (!ExisteObjeto(Lbt, i)) {
            platform::Label &number = Lbt.load(i);
            number.setCaption(QString::number(i));
            number.setTop(Lbt[i - 1].Top());
            number.setLeft(i == 1 ? Lbt[0].Left() : Lbt[i - 1].Left() + 315);
            number.setVisible(true);
        }
        platform::doEvents();
    }

    scaling::fitGameWindowToDpi(*this, Picture3, PPP1);
}

// The mark and the solved block both start here, so they line up with the number.
double Form1::leftOfNumberMark(int i) const
{
    // Laid out at the standard DPI, where two pixels are 30 twips.
    return Lbt[i].Left() - platform::twipsAtScreenDpi(30);
}

void Form1::Form_Activate()
{
    platform::doEvents();
    platform::doEvents();
    // Activation can happen many times, but only the first one starts a game.
    if (!Ativado) {
        Ativado = true;
        NovoJogo();
    }
}

} // namespace game
