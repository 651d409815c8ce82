/*
 * Loads a saved game. FrmCarregar, the load variant of the slot dialog, refuses empty or
 * unloadable slots, then closes itself and calls Form1::CarregaJogo with the sound muted.
 * CarregaJogo stops the clock, clears the board with wzera and rebuilds each word from the slot.
 * It then hides the solved words, selects the first unsolved one and restarts the clock two
 * minutes behind the saved time.
 */
#include "game/dialogs/menu_dialogs.h"
#include "game/dialogs/saved_games.h"
#include "game/dialogs/slot_dialog.h"
#include "game/form1.h"
#include "game/game_data.h"
#include "platform/services.h"
#include "scaling/display_scaling.h"
#include "services/helpers.h"
#include "services/process_state.h"

namespace game {

FrmCarregar::FrmCarregar()
    : SlotDialog({QStringLiteral("load"), QStringLiteral("Abrir Jogo"), 165, 90, 1365, 15, 90, 3375, 15,
                  210, 660, 225, 4935, 3390, 195, 5070, 330, 315, Vazio})
{
}

void FrmCarregar::slotChosen(int Index)
{
    if (!slotFilled(Index)) {
        platform::msgBox(QStringLiteral("Não há jogo salvo neste local"));
        return;
    }
    // A slot edited or damaged outside the game is refused before the
    // current game is touched.
    if (!slotCanBeLoaded(Index)) {
        platform::msgBox(QStringLiteral("O jogo salvo neste local está danificado e não pode ser aberto."));
        return;
    }
    // The dialog is closed and pending events run before loading, so it is gone while the board is
    // rebuilt; sound is muted for the load and then set back to the player's setting.
    unload();
    platform::doEvents();
    const bool som = services::SomLigado;
    services::SomLigado = false;
    form1().CarregaJogo(Index);
    services::SomLigado = som;
}

void showLoadDialog()
{
    FrmCarregar dialog;
    dialog.showModal();
}

void Form1::CarregaJogo(int n)
{
    Desistiu = false;
    platform::doEvents();
    Image4.setVisible(true);
    Timer1.setEnabled(false);
    // A loaded game is no new puzzle: its words are not recorded as used.
    Timer4.setEnabled(false);
    Label2.setCaption(QStringLiteral("00:00:00"));
    Picespere.setVisible(true);
    services::AtualizaProgresso(PicUpdate, 0);
    platform::doEvents();
    Pic_q2.setLeft(0);
    Pic_q2.setTop(0);
    wzera();
    Focus = 0;
    platform::doEvents();
    TotalItens = 0;
    platform::doEvents();

    const SavedSlot slot = readSlot(n);
    int resolvidas = 0;
    for (int i = 1; i <= MaxItens; ++i) {
        const SavedSlot::Item &saved = slot.itens[i];
        const bool resolvido = saved.ItemResolvido == QLatin1String("True");
        ItensJogo.ItemResolvido[i] = resolvido;
        Carrega_Palavra(saved.Palavra, int16_t(saved.Ponto.toInt()), saved.Sentido, saved.Dica,
                        resolvido ? QStringLiteral("S") : QString());
        if (resolvido) {
            SomeNoTab(i);
            ++resolvidas;
        }
        platform::doEvents();
    }

    CentralizaJogo();
    // Selects the first unsolved word; when every word is solved, none is selected.
    for (int i = 1; i <= MaxItens; ++i)
        if (!ItensJogo.ItemResolvido[i]) {
            Lbt_Click(i);
            break;
        }

    platform::msgBox(QStringLiteral("Serão acrescentados 2 minutos ao seu tempo"));
    double tempo = 0;
    parseSavedTime(slot.Tempo, tempo);
    // The saved time plus a 120-second penalty is counted back from now: 300 s saved, loaded at
    // 36000 s past midnight, gives a start of 35580, so the clock resumes at 420 s.
    InicioJogo = platform::secondsSinceMidnight() - (tempo + 120);

    Timer1.setEnabled(true);
    Picespere.setVisible(false);
    // As when a new puzzle stands: help on offer, "Desistir" from the tenth
    // solved word on.
    Label4.setVisible(true);
    Image6.setVisible(resolvidas >= 10);
    platform::doEvents();
    Image4.setVisible(false);
    TudoResolvido = false;
}

} // namespace game
