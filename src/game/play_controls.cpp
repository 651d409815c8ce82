/*
 * Handles play outside typing. Timer1 shows the time elapsed since InicioJogo, and Label4 reveals
 * a letter at a time penalty. NewGameOrGiveUp gives up or starts a new game, and Restart clears
 * the player's letters from the current puzzle.
 */
#include "game/form1.h"
#include "game/game_data.h"
#include "platform/services.h"
#include "services/helpers.h"

#include <cmath>

namespace game {

using services::Sorteia;

namespace {

constexpr platform::Color CorSolucaoMostrada = platform::rgb(255, 0, 0);
// The help's penalty, in seconds.
constexpr double Penalidade = 120;

} // namespace

void Form1::Timer1_Timer()
{
    if (Desistiu)
        return;
    // Rounded to float like InicioJogo, so the two are subtracted at the same precision.
    const float agora = float(platform::secondsSinceMidnight());
    Label2.setCaption(services::FormataTempo(int(std::floor(agora - InicioJogo))));
}

void Form1::Label4_Click()
{
    if (platform::msgBox(QStringLiteral("Uma letra será revelada e dois minutos serão acrescentados ao seu tempo"),
                         platform::MsgButtons::OKCancel)
        != platform::MsgAnswer::OK)
        return;

    // Crossings first; any cell in use when no crossing is left empty.
    int k = 0;
    // Each pass scans in a random direction. If k is still 0 after both passes, no empty cell is
    // left and nothing is charged.
    for (int pass = 1; pass <= 2 && k == 0; ++pass) {
        const bool ascending = Sorteia(50);
        for (int n = 0; n < MaxQuadrados && k == 0; ++n) {
            const int c = ascending ? n + 1 : MaxQuadrados - n;
            if (pass == 1 && Quadrados.Tipo[c] != QLatin1String("M"))
                continue;
            if (emUso(c) && Text1[c].Text().isEmpty())
                k = c;
        }
    }
    if (k == 0)
        return;

    // The program's own writes, which the typing rules leave alone.
    escreveCelula(k, Quadrados.Solucao[k]);
    // Moving the clock's origin back 120 seconds adds two minutes to the shown time.
    InicioJogo -= Penalidade;
    Text1[k].setBackColor(CorConfirmada);
    Quadrados.Fixa[k] = true;
    escreveCelula(k, Quadrados.Solucao[k]);
    Text1_MouseDown(k);
}

void Form1::NewGameOrGiveUp()
{
    // A visible Image6 makes the button give up; otherwise it starts a new game.
    if (Image6.Visible()) {
        Desistiu = true;
        Image6.setVisible(false);
        for (int k = 1; k <= MaxQuadrados; ++k) {
            if (k <= MaxItens)
                ItensJogo.ItemResolvido[k] = true;
            const QString solucao = Quadrados.Solucao[k].toUpper();
            // Cells that are wrong or empty get the solution in red; confirmed ones keep theirs.
            if (Text1[k].Text() != solucao && !Quadrados.Fixa[k]) {
                escreveCelula(k, solucao);
                Text1[k].setForeColor(CorSolucaoMostrada);
            }
            // Clearing Itens leaves the hover clue no item to show on any cell.
            Quadrados.Itens[k].clear();
            Quadrados.Fixa[k] = true;
        }
        TudoResolvido = true;
        return;
    }
    // A visible Picespere means a puzzle is being built, so the click is ignored.
    if (!Picespere.Visible())
        NovoJogo();
}

void Form1::Restart()
{
    if (TudoResolvido) {
        platform::msgBox(QStringLiteral("O jogo atual já está resolvido.") + QChar(13)
                         + QStringLiteral("Clique em 'Novo Jogo'"));
        return;
    }
    // Index 0 is cleared too. Fixa is reset afterwards, so revealed letters are removed along with
    // the player's.
    for (int k = 0; k <= MaxQuadrados; ++k) {
        escreveCelula(k, QString());
        Text1[k].setBackColor(CorBranca);
    }
    for (int i = 1; i <= MaxItens; ++i) {
        Lbt[i].setFontBold(false);
        Lbt[i].setForeColor(CorPreta);
        Lbt[i].setVisible(true);
        if (ImgR.exists(i))
            ImgR.unload(i);
        ItensJogo.ItemResolvido[i] = false;
    }
    for (int k = 1; k <= MaxQuadrados; ++k)
        Quadrados.Fixa[k] = false;
    Lbt_Click(1);
}

} // namespace game
