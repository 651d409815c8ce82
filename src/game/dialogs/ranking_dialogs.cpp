/*
 * Builds and runs the two ranking dialogs. FrmSeuNome asks the player's name and stores it in
 * services::NomeJogador as it unloads. FrmHanking reads the five places from the ranking file and
 * shows place, time and name in three label arrays. Both take the shared skinned look, apply their
 * window region, fit to the screen's DPI and then centre. FrmHanking closes on a click on the
 * table, Enter or Esc; FrmSeuNome closes on Enter, OK or its close glyph.
 */
#include "game/dialogs/dialog_style.h"
#include "game/dialogs/frm_hanking.h"
#include "game/dialogs/frm_seu_nome.h"
#include "game/dialogs/menu_dialogs.h"
#include "game/dialogs/ranking_file.h"
#include "game/form1.h"
#include "game/pictures.h"
#include "platform/profile.h"
#include "scaling/display_scaling.h"
#include "services/helpers.h"
#include "services/ini_reading.h"
#include "services/process_state.h"
#include "services/skinned_windows.h"

#include <climits>

namespace game {

using platform::Alignment;
using platform::FontSpec;

namespace {

const FontSpec TableFont{QStringLiteral("Arial"), 11.25, false};
constexpr platform::Color White = platform::rgb(255, 255, 255);

// Dialogs open centred over the game window, at the size they are shown:
// once fitted to the screen's DPI.
void placeOverGameWindow(platform::Form &dialog)
{
    if (form1Exists())
        dialog.centerOver(form1());
    else
        services::CentralizaForm(dialog);
}

} // namespace

// ---------------------------------------------------------------- FrmSeuNome

FrmSeuNome::FrmSeuNome()
    : platform::Form(Style::Dialog), Label1(*this), Label2(*this), Text1(*this), Command1(*this),
      Image3(*this), Image1(*this), PPP1(*this)
{
    setUpDialogWindow(*this, QStringLiteral("name"), 4230, 1485);
    setUpDialogTitle(Label1, 180, 75, 1080, QStringLiteral("Ranking"));
    setUpDialogPrompt(Label2, 390, 540, QStringLiteral("Informe o seu nome:"));

    PPP1.move(3525, 585, 255, 210);
    // The close glyph closes like OK: the name is kept all the same.
    setUpNameBox(*this, {360, 885, 3495, 870, 555, 3855, 30, 45, 30, 3675, 450}, Text1, Command1, Image1, Image3);
    // OK only closes the dialog: Form_Unload is what reads and stores the name.
    Command1.Click = [this] { unload(); };
}

void FrmSeuNome::Form_Load()
{
    services::ApplyWindowRegion(*this);
    Text1.setFocus();
    scaling::fitDialogToDpi(*this, PPP1);
    placeOverGameWindow(*this);
}

void FrmSeuNome::Form_Unload()
{
    // Stored as it reads back, so that the table shows the name the file
    // holds.
    const QString name = platform::profileValueThatReadsBack(Text1.Text().trimmed());
    // A name that is empty after trimming and conversion becomes SemNome.
    services::NomeJogador = name.isEmpty() ? SemNome : name;
}

void FrmSeuNome::Form_KeyDown(int KeyCode)
{
    // Enter presses OK; Esc does nothing.
    if (KeyCode == 13)
        unload();
}

// ---------------------------------------------------------------- FrmHanking

FrmHanking::FrmHanking()
    : platform::Form(Style::Dialog), Label1(*this), Label2(*this), Label3(*this), Image3(*this),
      Image1(*this), PPP1(*this)
{
    setUpDialogWindow(*this, QStringLiteral("ranking"), 5775, 3090);
    setUpDialogTitle(Label1[0], 165, 105, 1080, QStringLiteral("Ranking"));
    Label1[0].setVisible(true);

    Image3.move(0, 75, 5265, 405);
    Image1.move(5415, 0, 300, 315);
    PPP1.move(5190, 720, 180, 165);

    // Tops of the place numbers (p) and of the times and names (q) for places 1 to 5; each q lies
    // 15 twips below its p.
    const int p[MaxRanking] = {690, 1095, 1500, 1920, 2340};
    const int q[MaxRanking] = {705, 1110, 1515, 1935, 2355};
    for (int i = 1; i <= MaxRanking; ++i) {
        platform::Label &place = Label1.load(i);
        // With AutoSize off, each number keeps the 750-twip width, so right alignment lines the
        // numbers up.
        place.setAutoSize(false);
        place.setFont(TableFont);
        place.move(225, p[i - 1], 750, 270);
        place.setAlignment(Alignment::Right);
        place.setVisible(true);
        for (auto *column : {&Label2, &Label3}) {
            // Loads the element only when the array does not already hold it.
            platform::Label &label = column->exists(i) ? (*column)[i] : column->load(i);
            label.setTransparent(true);
            label.setForeColor(White);
            label.setFont(TableFont);
            label.setVisible(true);
        }
        Label2[i].move(1140, q[i - 1], 1080, 270);
        Label2[i].setAlignment(Alignment::Center);
        Label3[i].move(2370, q[i - 1], 3225, 270);
    }

    // A click on any of the table's labels closes it, as does the close glyph; the title strip
    // drags the window.
    const auto close = [this](int) { unload(); };
    Label1.Click = close;
    Label2.Click = close;
    Label3.Click = close;
    Image1.Click = [this] { unload(); };
    Image3.MouseMove = [this](int button, int, double, double) { services::DragByTitleStrip(*this, button); };
}

void FrmHanking::Form_Load()
{
    services::ApplyWindowRegion(*this);
    const QString file = rankingFile();
    for (int i = 1; i <= MaxRanking; ++i) {
        const QString section = rankingSection(i);
        const QString name = services::LeINI(section, QStringLiteral("Nome"), file, QString());
        const QString tempo = services::LeINI(section, QStringLiteral("Tempo"), file, QString());
        // Places read "01" to "05".
        Label1[i].setCaption(QStringLiteral("0") + QString::number(i));
        // A place whose name someone has blanked still holds its time.
        const bool semNome = name.trimmed().isEmpty();
        // A place with neither name nor time shows a dot in both columns.
        if (semNome && tempo.isEmpty()) {
            Label2[i].setCaption(QStringLiteral("."));
            Label3[i].setCaption(QStringLiteral("."));
            continue;
        }
        // A time that is no number, or none the clock can count, shows as a
        // dot, like an empty place.
        const double seconds = leadingNumber(tempo);
        // The range check keeps the cast to int within bounds: "abc" and "-5" show a dot, while
        // "3725" goes to FormataTempo as 3725.
        const bool sane = startsWithNumber(tempo) && seconds >= 0 && seconds <= INT_MAX;
        Label2[i].setCaption(sane ? services::FormataTempo(int(seconds)) : QStringLiteral("."));
        Label3[i].setCaption(semNome ? SemNome : name);
    }
    scaling::fitDialogToDpi(*this, PPP1);
    placeOverGameWindow(*this);
}

void FrmHanking::Form_KeyDown(int KeyCode)
{
    // 13 is Enter and 27 is Esc; either one closes the table.
    if (KeyCode == 13 || KeyCode == 27)
        unload();
}

void FrmHanking::Form_Click() { unload(); }

void showRankingDialog()
{
    FrmHanking dialog;
    dialog.showModal();
}

} // namespace game
