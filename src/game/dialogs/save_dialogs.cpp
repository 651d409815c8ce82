/*
 * Builds the save dialog and the dialog that asks for the save's name, and writes a slot of the
 * saved-games file. SlotDialog lays out ten slot labels and "Cancelar", fills the slot labels with
 * saved names on load, colours the label under the pointer and sends a slot click to slotChosen.
 * FrmSalvar's slotChosen asks before it overwrites a filled slot, then opens FrmSalvar2 modally
 * with the slot number and any old name. FrmSalvar2's OK, by button or Enter, hides both dialogs
 * and writes the whole slot with SalvarJogo.
 */
#include "game/dialogs/dialog_style.h"
#include "game/dialogs/menu_dialogs.h"
#include "game/dialogs/saved_games.h"
#include "game/dialogs/slot_dialog.h"
#include "game/game_data.h"
#include "game/pictures.h"
#include "platform/profile.h"
#include "platform/services.h"
#include "scaling/display_scaling.h"
#include "services/helpers.h"
#include "services/ini_reading.h"
#include "services/process_state.h"
#include "services/skinned_windows.h"

namespace game {

using platform::FontSpec;

namespace {

const FontSpec SlotFont{QStringLiteral("Verdana"), 12, false};
const FontSpec CancelFont{QStringLiteral("Verdana"), 12, true};
constexpr platform::Color Azul = platform::rgb(0, 0, 255);
constexpr platform::Color Preto = platform::rgb(0, 0, 0);

} // namespace

// ---------------------------------------------------------------- SlotDialog

SlotDialog::SlotDialog(const Layout &layout)
    : platform::Form(Style::Dialog), Label1(*this), Image3(*this), Image1(*this), LbSave(*this), PPP1(*this),
      emptyText_(layout.emptyText)
{
    setUpDialogWindow(*this, layout.picture, 3765, 5595);
    setUpDialogTitle(Label1, layout.titleLeft, layout.titleTop, layout.titleWidth, layout.title);

    Image3.move(layout.stripLeft, layout.stripTop, 3225, 360);
    Image1.move(layout.closeLeft, layout.closeTop, 300, 315);

    // Labels 1 to MaxLocais are the slots, each 405 below the one before, so slot 3 lies at
    // slotTop + 810. Label MaxLocais + 1 is "Cancelar", which LbSave_Click treats as close.
    for (int k = 1; k <= MaxLocais + 1; ++k) {
        platform::Label &label = LbSave.load(k);
        label.setTransparent(true);
        label.setAlignment(platform::Alignment::Center);
        if (k <= MaxLocais) {
            label.setFont(SlotFont);
            label.move(layout.slotLeft, layout.slotTop + 405 * (k - 1), 3270, 285);
        } else {
            label.setFont(CancelFont);
            label.move(layout.cancelLeft, layout.cancelTop, layout.cancelWidth, 285);
            label.setCaption(QStringLiteral("Cancelar"));
        }
        label.setVisible(true);
    }

    LbSave.Click = [this](int index) { LbSave_Click(index); };
    // Only the index matters to the highlight, so the button, shift and coordinates are dropped.
    LbSave.MouseMove = [this](int index, int, int, double, double) { LbSave_MouseMove(index); };
    Image1.Click = [this] { unload(); };
    Image3.MouseMove = [this](int button, int, double, double) { services::DragByTitleStrip(*this, button); };
    PPP1.move(layout.pppLeft, layout.pppTop, layout.pppWidth, layout.pppHeight);
}

void SlotDialog::Form_Load()
{
    services::ApplyWindowRegion(*this);
    services::CentralizaForm(*this);
    const QString file = savedGamesFile();
    for (int k = 1; k <= MaxLocais; ++k) {
        const QString nome = services::LeINI(slotSection(k), QStringLiteral("Nome"), file, QString());
        // filled_ is kept apart from the caption because an empty slot shows emptyText_, which is
        // also a text. FrmSalvar asks slotFilled, not the caption, before it offers to overwrite.
        filled_[k] = !nome.isEmpty();
        LbSave[k].setCaption(filled_[k] ? nome : emptyText_);
    }
    // Runs after the captions are set, as the last step of loading.
    scaling::fitDialogToDpi(*this, PPP1);
}

void SlotDialog::LbSave_Click(int Index)
{
    services::TocaSom(QStringLiteral("click.wav"));
    if (Index == MaxLocais + 1)
        unload();
    else
        slotChosen(Index);
}

void SlotDialog::LbSave_MouseMove(int Index)
{
    // Moves within the label already highlighted change nothing, so they return before any
    // recolouring.
    if (Index == UltimoItem)
        return;
    LbSave[Index].setForeColor(Azul);
    // UltimoItem 0 means no label is blue yet. Slot labels start at 1, so 0 never names one.
    if (UltimoItem != 0)
        LbSave[UltimoItem].setForeColor(Preto);
    // Indexes reach at most MaxLocais + 1, which is 11, so they fit a uint8_t.
    UltimoItem = uint8_t(Index);
}

// ---------------------------------------------------------------- FrmSalvar

FrmSalvar::FrmSalvar()
    : SlotDialog({QStringLiteral("save"), QStringLiteral("Salvar Jogo"), 150, 75, 1575, 90, 90, 3435, 45,
                  240, 615, 255, 4890, 3270, 480, 5235, 420, 225, SalvarAqui})
{
}

void FrmSalvar::slotChosen(int k)
{
    // For a filled slot the caption is the name read in Form_Load, which is both asked about and
    // offered for editing.
    const QString atual = LbSave[k].Caption();
    const bool ocupado = slotFilled(k);
    if (ocupado
        && platform::msgBox(QStringLiteral("Deseja sobregravar ") + atual + QStringLiteral("?"),
                            platform::MsgButtons::YesNo, platform::MsgIcon::Question)
               == platform::MsgAnswer::No) {
        // A "No" closes the whole save dialog rather than going back to the list.
        unload();
        return;
    }
    {
        // The inner block destroys the name dialog before this dialog unloads. It gets this dialog
        // so that it can hide it before writing.
        FrmSalvar2 nome(this);
        // The slot number travels as the hidden Label3's caption and is read back with toInt in
        // Command1_Click.
        nome.Label3.setCaption(QString::number(k));
        if (ocupado)
            nome.Text1.setText(atual);
        nome.showModal();
    }
    unload();
}

// ---------------------------------------------------------------- FrmSalvar2

FrmSalvar2::FrmSalvar2(platform::Form *slotDialog)
    : platform::Form(Style::Dialog), Label1(*this), Label2(*this), Text1(*this), Command1(*this),
      Label3(*this), Image1(*this), Image3(*this), PPP1(*this), slotDialog_(slotDialog)
{
    setUpDialogWindow(*this, QStringLiteral("name"), 4245, 1485);
    setUpDialogTitle(Label1, 180, 90, 1575, QStringLiteral("Salvar Jogo"));
    setUpDialogPrompt(Label2, 405, 570, QStringLiteral("Informe um nome para o jogo:"));

    setUpNameBox(*this, {375, 915, 3510, 915, 570, 3870, 60, 60, 60, 3675, 360}, Text1, Command1, Image1, Image3);
    Command1.Click = [this] { Command1_Click(); };

    Label3.move(75, 1200, 195, 240);
    // Never shown: it only carries the slot number.
    Label3.setVisible(false);

    PPP1.move(3720, 630, 330, 225);
}

void FrmSalvar2::Form_Load()
{
    services::ApplyWindowRegion(*this);
    services::CentralizaForm(*this);
    scaling::fitDialogToDpi(*this, PPP1);
}

void FrmSalvar2::Form_Activate()
{
    if (!Text1.Text().isEmpty()) {
        // A prefilled old name is selected whole, so typing replaces it. An empty box only takes
        // the focus.
        Text1.setSelStart(0);
        Text1.setSelLength(int(Text1.Text().size()));
    }
    Text1.setFocus();
}

void FrmSalvar2::Form_KeyDown(int KeyCode)
{
    // Key code 13 is Enter, which works like the OK button.
    if (KeyCode == 13)
        Command1_Click();
}

void FrmSalvar2::Command1_Click()
{
    hide();
    if (slotDialog_)
        slotDialog_->hide();
    // Pending events are processed after the hides, so both hides take effect before the slot is
    // written.
    platform::doEvents();
    platform::doEvents();
    // A caption that is not a number gives 0 from toInt.
    SalvarJogo(Label3.Caption().toInt(), Text1.Text());
    unload();
}

void FrmSalvar2::SalvarJogo(int n, const QString &NomeJogo)
{
    const QString section = slotSection(n);
    QList<platform::ProfileValue> values;
    // savedName turns an empty name, or the text of an empty slot, into "Sem nome " and the slot
    // number, so a saved slot never reads back as empty.
    values.append({section, QStringLiteral("Nome"), savedName(n, NomeJogo)});
    for (int i = 1; i <= MaxItens; ++i) {
        const QString number = QString::number(i);
        values.append({section, QStringLiteral("Palavra") + number, ItensJogo.Palavra[i]});
        values.append({section, QStringLiteral("Dica") + number, ItensJogo.Dica[i]});
        values.append({section, QStringLiteral("Ponto") + number, QString::number(ItensJogo.Ponto[i])});
        values.append({section, QStringLiteral("Sentido") + number, ItensJogo.Sentido[i]});
        // Exactly "True" or "False": the two values slotCanBeLoaded accepts.
        values.append({section, QStringLiteral("ItemResolvido") + number,
                       ItensJogo.ItemResolvido[i] ? QStringLiteral("True") : QStringLiteral("False")});
    }
    // Time played is seconds since midnight minus InicioJogo. Starting at 3600 and saving at
    // 3725.5 writes "125.50", or "125,50" where the locale's decimal sign is a comma.
    values.append({section, QStringLiteral("Tempo"), formatSavedTime(platform::secondsSinceMidnight() - InicioJogo)});

    // One replacement of the file: a slot is never left half written.
    if (!platform::writePrivateProfileStrings(values, savedGamesFile()))
        platform::msgBox(QStringLiteral("Não foi possível salvar o jogo em \"%1\".").arg(ArquivoJogos));
}

void showSaveDialog()
{
    FrmSalvar dialog;
    // Returns only after the save dialog, and any name dialog it opened, has closed.
    dialog.showModal();
}

} // namespace game
