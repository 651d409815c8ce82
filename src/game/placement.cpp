/*
 * Records one word of the puzzle. Carrega_Palavra writes its letters into the cell tables, shows
 * and colours its cells, and adds a shadow for each new cell. It then places the word's number
 * label and advances the progress bar. liesOnGrid refuses a word that leaves the grid, or an
 * across word that would wrap into another row.
 */
#include "game/form1.h"
#include "game/game_data.h"
#include "platform/services.h"
#include "services/helpers.h"

namespace game {

namespace {

// Whether every letter of a word falls on the grid, an across word within
// the row of its first letter.
bool liesOnGrid(int ponto, int length, int step)
{
    if (length == 0)
        return true;
    // Example: an across word of 5 letters from cell 24 ends at 28, in the next row, and is
    // refused.
    const int last = ponto + step * (length - 1);
    if (ponto < 1 || last > MaxQuadrados)
        return false;
    return step != 1 || rowOf(ponto) == rowOf(last);
}

} // namespace

void Form1::Carrega_Palavra(const QString &Palavra, int16_t ponto, const QString &wSentido,
                            const QString &Dica, const QString &p_resolvido)
{
    // A full puzzle or a word off the grid is dropped silently, with TotalItens unchanged. A
    // direction other than H or V touches no cell but is still recorded.
    if (TotalItens >= MaxItens)
        return;
    const int n = TotalItens + 1;
    const int length = int(Palavra.size());
    const int step = wSentido == QLatin1String("H") ? 1 : wSentido == QLatin1String("V") ? Colunas : 0;
    if (step != 0 && !liesOnGrid(ponto, length, step))
        return;

    const bool resolvido = p_resolvido == QLatin1String("S");
    for (int i = 0; step != 0 && i < length; ++i) {
        const int k = ponto + step * i;
        Quadrados.Solucao[k] = Palavra.mid(i, 1);
        if (Quadrados.Itens[k].isEmpty()) {
            Quadrados.Itens[k] = QString::number(n);
            Quadrados.Tipo[k] = wSentido;
        } else {
            // A second word through a cell appends its number and turns the cell into a crossing.
            Quadrados.Itens[k] += QLatin1Char(',') + QString::number(n);
            Quadrados.Tipo[k] = QStringLiteral("M");
        }
        // Fixa only goes from false to true here, so a confirmed letter stays confirmed when a
        // crossing word is not.
        if (!Quadrados.Fixa[k])
            Quadrados.Fixa[k] = resolvido;

        platform::TextBox &cell = Text1[k];
        if (Quadrados.Fixa[k]) {
            cell.setBackColor(CorConfirmada);
            escreveCelula(k, Quadrados.Solucao[k]);
        } else {
            cell.setBackColor(CorBranca);
            escreveCelula(k, QString());
        }
        cell.setVisible(true);
        platform::doEvents();

        // Each cell's shadow is loaded only once, 2 units down and right of the cell.
        if (!ExisteObjeto(PicSombra, k)) {
            platform::PictureBox &shadow = PicSombra.load(k);
            shadow.setTop(cell.Top() + 2);
            shadow.setLeft(cell.Left() + 2);
            shadow.setVisible(true);
        }
        platform::doEvents();
    }

    TotalItens = int16_t(n);
    ItensJogo.Palavra[n] = Palavra;
    ItensJogo.Sentido[n] = wSentido.left(1);
    ItensJogo.Ponto[n] = ponto;
    ItensJogo.Dica[n] = Dica;

    platform::Label &number = LB[n];
    number.setCaption(QString::number(n));
    const bool onGrid = ponto >= 1 && ponto <= MaxQuadrados;
    if (onGrid && wSentido == QLatin1String("H")) {
        number.setTop(Text1[ponto].Top());
        number.setLeft(Text1[ponto].Left() - number.Width());
    } else if (onGrid && wSentido == QLatin1String("V")) {
        number.setTop(Text1[ponto].Top() - number.Height());
        number.setLeft(Text1[ponto].Left() + 5);
    }
    number.setVisible(true);

    // The bar's fraction works out to n/26, for example 0.5 after the 13th word.
    services::AtualizaProgresso(PicUpdate, float((100.0 / (26.0 / n)) / 100.0));
}

} // namespace game
