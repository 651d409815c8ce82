/*
 * Measures free room on the 26-by-22 grid. espaco counts cells from a start towards an edge, and
 * Cabe compares that count with a word's length. Vazios and Percurso walk from a cell and stop at
 * cells in use or beside cells in use. A cell is in use exactly when its number is on the grid and
 * its text box is visible, so every check here reads the state that Carrega_Palavra leaves on
 * Text1.
 */
#include "game/form1.h"
#include "game/game_data.h"

namespace game {

namespace {

// The t-th cell from i in direction d, or 0 for no direction.
int stepFrom(int i, const QString &d, int t)
{
    // An unknown direction gives 0, and both walkers stop on 0 because cells are numbered from 1.
    if (d == QLatin1String("L"))
        return i - t;
    if (d == QLatin1String("R"))
        return i + t;
    if (d == QLatin1String("T"))
        return i - Colunas * t;
    if (d == QLatin1String("D"))
        return i + Colunas * t;
    return 0;
}

} // namespace

bool Form1::emUso(int k) const
{
    return k >= 1 && k <= MaxQuadrados && Text1[k].Visible();
}

int16_t Form1::espaco(int16_t ww_ponto, const QString &direcao) const
{
    const int k = ww_ponto;
    if (k < 1)
        return 0;
    if (k > MaxQuadrados) {
        // Only a computed start below the bottom row gets here: nothing fits.
        if (direcao == QLatin1String("R"))
            return int16_t(MaxQuadrados - k);
        if (direcao == QLatin1String("D"))
            return 0;
    }
    const int r = rowOf(k);
    const int c = columnOf(k);
    // Example: cell 30 is row 1, column 3, so L gives 2, R gives 22, T gives 0 and D gives 20. L
    // and T come out one below the count of cells on that side.
    if (direcao == QLatin1String("L"))
        return int16_t(c - 1);
    if (direcao == QLatin1String("R"))
        return int16_t(Colunas - 1 - c);
    if (direcao == QLatin1String("T"))
        return int16_t(r >= 1 ? r - 1 : 0);
    if (direcao == QLatin1String("D"))
        return int16_t(Linhas - 1 - r);
    return 0;
}

bool Form1::Cabe(const QString &Palavra, int16_t w_ponto, const QString &w_sentido) const
{
    const qsizetype n = Palavra.size();
    // The cells after the start must number at least the word's length. From column 20, R gives 5,
    // so a five-letter word fits, and a six-letter one, which would end in column 25, does not.
    if (w_sentido == QLatin1String("H"))
        return espaco(w_ponto, QStringLiteral("R")) >= n;
    if (w_sentido == QLatin1String("V"))
        return espaco(w_ponto, QStringLiteral("D")) >= n;
    return false;
}

bool Form1::temVizinhoEmUso(int x, const QString &d) const
{
    const bool alongRow = d == QLatin1String("L") || d == QLatin1String("R");
    // Along a row the side neighbours are the cells 26 above and below; along a column they are
    // the numbers one either side. Each is tested only when it is a valid cell number.
    const int side = alongRow ? Colunas : 1;
    return (x + side <= MaxQuadrados && emUso(x + side)) || (x - side >= 1 && emUso(x - side));
}

int16_t Form1::Vazios(int16_t i, const QString &d) const
{
    const int cap = espaco(i, d);
    int16_t count = 0;
    // Counts the consecutive free cells from i, up to espaco's limit, stopping at the first cell
    // that is in use or has a side neighbour in use.
    for (int t = 1; t <= cap; ++t) {
        const int x = stepFrom(i, d, t);
        if (x == 0 || emUso(x) || temVizinhoEmUso(x, d))
            break;
        ++count;
    }
    return count;
}

QString Form1::Percurso(int16_t i, const QString &d) const
{
    const int cap = espaco(i, d);
    QString text;
    int steps = 0;
    for (int t = 1; t <= cap; ++t) {
        const int x = stepFrom(i, d, t);
        if (x == 0)
            break;
        // A letter already on the grid is recorded with its distance, as in |2=A. Two used cells
        // in a row end the walk.
        if (emUso(x)) {
            if (emUso(stepFrom(i, d, t + 1)))
                break;
            text += QLatin1Char('|') + QString::number(t) + QLatin1Char('=') + Quadrados.Solucao[x];
        } else if (temVizinhoEmUso(x, d)) {
            const bool alongRow = d == QLatin1String("L") || d == QLatin1String("R");
            const int side = alongRow ? Colunas : 1;
            // The neighbour examined is the +side one when it is in use, otherwise the -side one.
            // Walking left past an across word's cell continues; any other case ends the walk.
            const int neighbour = emUso(x + side) ? x + side : x - side;
            if (d != QLatin1String("L") || Quadrados.Tipo[neighbour] != QLatin1String("H"))
                break;
        }
        ++steps;
    }
    // Example: one letter two steps out and five steps walked give |2=A|FIM=5.
    return text + QStringLiteral("|FIM=") + QString::number(steps);
}

} // namespace game
