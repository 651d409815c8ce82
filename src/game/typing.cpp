/*
 * Handles letter entry and word checks. Text1_Change capitalises or rejects a typed character,
 * then walks along the active word past confirmed cells to the next free cell, or calls
 * VerificaPalavra when the word ends. VerificaPalavra either clears and reselects a wrong word, or
 * confirms its cells, hides its number, moves to the next unsolved word and ends the game when all
 * are solved. Keys that arrive while a check runs wait in teclasPendentes until
 * entregaTeclasPendentes delivers them into the cursor cell. The verificando flag keeps these
 * steps from overlapping.
 */
#include "game/form1.h"
#include "game/game_data.h"
#include "platform/services.h"
#include "services/helpers.h"

namespace game {

using services::Sorteia;
using services::TocaSom;

void Form1::Text1_Change(int Index)
{
    // Letters the program writes (erasing, placing, restoring) are not typing.
    if (programaEscrevendo)
        return;
    // c is the cell that changed; the loop moves it over confirmed cells.
    int c = Index;
    if (Desistiu) {
        // After giving up, any edit is overwritten with the solution's letter, so cells cannot
        // change.
        escreveCelula(c, Quadrados.Solucao[c].toUpper());
        return;
    }
    // A finished game is never checked again.
    if (TudoResolvido)
        return;
    const int w = item;
    for (;;) {
        if (w < 1 || w > MaxItens)
            return;
        const QString text = Text1[c].Text();
        if (text.isEmpty())
            return;
        const QString upper = text.toUpper();
        // setText raises a nested Change, which is not a program write, and that call goes on with
        // the capital; this call stops.
        if (text != upper) {
            // The nested change carries on with the capital.
            Text1[c].setText(upper);
            return;
        }
        // Erasing raises a Change with empty text, which stops at the empty-text check.
        if (!CaracteresPermitidos.contains(text)) {
            Text1[c].setText(QString());
            return;
        }
        int s = 0;
        if (ItensJogo.Sentido[w] == QLatin1String("V"))
            s = Colunas;
        else if (ItensJogo.Sentido[w] == QLatin1String("H"))
            s = 1;
        else
            return;
        // n is the next cell along the word; for example, a vertical word with Colunas 10 moves
        // from 23 to 33.
        const int n = c + s;
        // When emUso(n) is false, the word has ended, so it is checked.
        if (!emUso(n)) {
            VerificaPalavra(w);
            return;
        }
        if (!Quadrados.Fixa[n]) {
            Focus = int16_t(n);
            Text1[n].setFocus();
            return;
        }
        // A confirmed next cell keeps its letter and is skipped: with 33 fixed, the loop goes on
        // to try 43.
        c = n;
    }
}

void Form1::VerificaPalavra(int i)
{
    // verificando holds back Lbt_Click's nested check and the delivery of queued keys, and the
    // focus leaves the cells so no cell takes keys while the word is checked.
    verificando = true;
    Focus = 0;
    Picture1.setFocus();

    QString digitada;
    const std::vector<int> cells = celulasDe(i);
    for (int c : cells)
        digitada += Text1[c].Text();

    if (!services::ComparaPalavra(digitada, ItensJogo.Palavra[i])) {
        TocaSom(Sorteia(50) ? QStringLiteral("erro1.wav") : QStringLiteral("erro2.wav"));
        // Clearing NoClick keeps the reselection below silent.
        NoClick = false;
        for (int c : cells)
            if (!Quadrados.Fixa[c]) {
                escreveCelula(c, QString());
                Text1[c].setBackColor(CorBranca);
            }
        // The wrong word is selected again, with its unconfirmed cells already blank, and keys
        // queued meanwhile go into it.
        Lbt_Click(i);
        verificando = false;
        entregaTeclasPendentes();
        return;
    }

    TocaSom(Sorteia(60) ? QStringLiteral("acerto1.wav") : QStringLiteral("acerto2.wav"));
    NoClick = false;
    // Confirmed cells become fixed, so later selections, erasures and walks leave them alone.
    for (int c : cells) {
        Text1[c].setBackColor(CorConfirmada);
        Quadrados.Fixa[c] = true;
    }
    ItensJogo.ItemResolvido[i] = true;
    SomeNoTab(i);
    platform::doEvents();

    int resolvidas = 0;
    for (int k = 1; k <= MaxItens; ++k)
        resolvidas += ItensJogo.ItemResolvido[k] ? 1 : 0;
    // The image shows once ten or more words are solved.
    Image6.setVisible(resolvidas >= 10);

    if (resolvidas == MaxItens) {
        verificando = false;
        teclasPendentes.clear();
        Timer1.setEnabled(false);
        TudoResolvido = true;
        Label4.setVisible(false);
        Image6.setVisible(false);
        // The time is in whole seconds since InicioJogo; 3725.8 minus 3600.0 gives 125.
        const int t = int(std::floor(platform::secondsSinceMidnight() - InicioJogo));
        if (!VerificaRecords(t))
            platform::msgBox(QStringLiteral("Parabéns !!!"));
        return;
    }

    // The next word is i + 1 when it is unsolved, otherwise the lowest unsolved number; for
    // example, with i 4, 5 solved and 2 unsolved, the next is 2.
    int next = 0;
    if (i < MaxItens && !ItensJogo.ItemResolvido[i + 1])
        next = i + 1;
    else
        for (int k = 1; k <= MaxItens && next == 0; ++k)
            if (!ItensJogo.ItemResolvido[k])
                next = k;
    Picture1.setFocus();
    // verificando is cleared before Lbt_Click so that it can check a next word whose cells are all
    // fixed and can deliver queued keys.
    verificando = false;
    Lbt_Click(next);
}

// A block image replaces the solved word's number. It grows one unit to the left (and one wider to
// keep its right edge) when the word is first or its left neighbour is solved, and one more to the
// right when the word is last or its right neighbour is solved, so neighbouring blocks meet.
void Form1::SomeNoTab(int i)
{
    // An element cannot be loaded twice, so any earlier block is unloaded first.
    if (ImgR.exists(i))
        ImgR.unload(i);
    platform::Image &block = ImgR.load(i);
    block.setLeft(leftOfNumberMark(i));
    if (i == 1 || (i > 1 && ItensJogo.ItemResolvido[i - 1])) {
        block.setLeft(block.Left() - 1);
        block.setWidth(block.Width() + 1);
    }
    if (i == MaxItens || (i < MaxItens && ItensJogo.ItemResolvido[i + 1]))
        block.setWidth(block.Width() + 1);
    block.setVisible(true);
    // Position 0 raises the block to the front.
    block.zOrder(0);
    Lbt[i].setVisible(false);
}

void Form1::entregaTeclasPendentes()
{
    // Each key is appended to the cursor cell, and its Change may move Focus or start a check; the
    // loop stops as soon as Focus becomes 0 or verificando is set, leaving the rest queued.
    while (!teclasPendentes.isEmpty() && Focus > 0 && !verificando) {
        const QString key = teclasPendentes.left(1);
        teclasPendentes.remove(0, 1);
        platform::TextBox &cell = Text1[Focus];
        cell.setText(cell.Text() + key);
    }
}

} // namespace game
