/*
 * Builds a new puzzle by drawing random entries from the word list and placing them through
 * Carrega_Palavra until 26 words are on the grid or the attempts run out. CarregaPalavras clears
 * the cell tables, reseeds the random source and lays a seed word of five letters or more. A down
 * seed may be crossed by across words, then get one down word and across words through that. A
 * final sweep with encaixadoidao hangs a perpendicular word on any used cell with room on both
 * sides. jafoi rejects a word already in the puzzle or, unless recentesDeLado is set, among the
 * recent words.
 */
#include "game/form1.h"
#include "game/game_data.h"
#include "game/used_words.h"
#include "platform/services.h"
#include "services/helpers.h"

namespace game {

using services::Sorteia;

namespace {

struct Sorteio {
    QString palavra;
    QString dica;
};

// Every entry of the list is equally likely.
Sorteio sorteiaPalavra()
{
    // Gives an index from 1 to TotalPerguntas, provided the random value lies in [0, 1).
    const int x = int(platform::randomSource().next() * TotalPerguntas) + 1;
    return {Perguntas.Palavra[x], Perguntas.Dica[x]};
}

int drawBelow(int limit)
{
    return int(platform::randomSource().next() * limit);
}

// 1-based position of the first occurrence of the letter in w, 0 for none.
int firstPosition(const QString &w, const QString &letter)
{
    // indexOf gives -1 when the letter is absent, and the +1 turns that into 0.
    return letter.isEmpty() ? 0 : int(w.indexOf(letter)) + 1;
}

} // namespace

bool Form1::jafoi(const QString &p)
{
    // TotalJaUsadas is clamped to MaxJaUsadas before it bounds the scan of the recent words.
    if (TotalJaUsadas > MaxJaUsadas)
        TotalJaUsadas = MaxJaUsadas;
    if (!recentesDeLado) {
        for (int k = 0; k <= TotalJaUsadas; ++k)
            if (p == JaUsadas[k])
                return true;
    }
    for (int k = 1; k <= TotalItens; ++k)
        if (p == ItensJogo.Palavra[k])
            return true;
    return false;
}

bool Form1::encaixadoidao(int16_t tentar)
{
    if (TotalItens >= MaxItens)
        return false;
    const bool ascending = Sorteia(50);
    for (int n = 0; n < MaxQuadrados; ++n) {
        const int i = ascending ? n + 1 : MaxQuadrados - n;
        if (!emUso(i))
            continue;
        // The new word runs across the cell's direction: down from an across cell, across from a
        // down or crossing cell.
        const bool down = Quadrados.Tipo[i] == QLatin1String("H");
        const QString sentido = down ? QStringLiteral("V") : QStringLiteral("H");
        const int step = down ? Colunas : 1;
        const int a = Vazios(int16_t(i), down ? QStringLiteral("T") : QStringLiteral("L"));
        const int b = Vazios(int16_t(i), down ? QStringLiteral("D") : QStringLiteral("R"));
        // a and b count free cells before and after the cell. With either at 0, the cell is
        // skipped.
        if (a == 0 || b == 0)
            continue;
        for (int t = 0; t < tentar; ++t) {
            const Sorteio w = sorteiaPalavra();
            if (jafoi(w.palavra))
                continue;
            const int m = firstPosition(w.palavra, Quadrados.Solucao[i]);
            if (m == 0)
                continue;
            // The letters before and after the matched one must each be fewer than the free cells
            // on that side. Example: on an A, CASA matches at m = 2, so it needs a of 2 or more
            // and b of 3 or more, and it starts one step before the cell.
            if (m - 1 < a && w.palavra.size() - m < b) {
                Carrega_Palavra(w.palavra, int16_t(i - step * (m - 1)), sentido, w.dica);
                return true;
            }
        }
    }
    return false;
}

void Form1::CarregaPalavras()
{
    item = 0;
    Focus = 0;
    for (int i = 1; i <= MaxItens; ++i)
        ItensJogo.Palavra[i].clear();
    for (int k = 1; k <= MaxQuadrados; ++k) {
        Quadrados.Itens[k].clear();
        Quadrados.Tipo[k].clear();
    }
    platform::randomSource().reseed(platform::secondsSinceMidnight());

    // Across words through the letters j of the word placed last, from
    // firstLetter on; returns false when a tried letter found no word.
    int lastMatch = 0;
    auto acrossThrough = [&](int firstLetter, bool longLast) {
        // S is read as a down word: its letter j sits at P + 26*(j-1).
        const QString S = ItensJogo.Palavra[TotalItens];
        const int L = int(S.size());
        const int P = ItensJogo.Ponto[TotalItens];
        for (int j = firstLetter; j <= L; ++j) {
            const bool draw = Sorteia(65);
            // The last letter is always tried and the second-to-last never; the others are tried
            // only when the draw comes out true.
            if (!(j == L || (j != L - 1 && draw)))
                continue;
            bool placed = false;
            for (int t = 0; t < 199 && !placed; ++t) {
                const Sorteio w = sorteiaPalavra();
                if (jafoi(w.palavra) || (longLast && j == L && w.palavra.size() < 5))
                    continue;
                const int m = firstPosition(w.palavra, S.mid(j - 1, 1));
                // The m-1 letters before the crossing must fit to the left of the crossing's
                // column, which is P's column.
                if (m == 0 || m - 1 > columnOf(P))
                    continue;
                // Example: P = 40 (column 13), j = 3 and m = 2 give first = 40 + 52 - 1 = 91.
                const int first = P + Colunas * (j - 1) - (m - 1);
                if (!Cabe(w.palavra, int16_t(first), QStringLiteral("H")))
                    continue;
                Carrega_Palavra(w.palavra, int16_t(first), QStringLiteral("H"), w.dica);
                // lastMatch keeps this crossing position for phase B.
                lastMatch = m;
                placed = true;
            }
            if (!placed || TotalItens >= MaxItens)
                return placed;
        }
        return true;
    };

    // The seed: a word of five letters or more, across or down.
    bool phases = false;
    for (;;) {
        const Sorteio w = sorteiaPalavra();
        if (w.palavra.size() < 5)
            continue;
        if (!Sorteia(75)) {
            // s runs from 3 to 192. s % 26 below 4 rejects starts in column 25 and in columns 0 to
            // 2.
            const int s = drawBelow(190) + 3;
            if (s % Colunas < 4 || !Cabe(w.palavra, int16_t(s), QStringLiteral("H")))
                continue;
            TotalItens = 0;
            Carrega_Palavra(w.palavra, int16_t(s), QStringLiteral("H"), w.dica);
            break;
        }
        int s = 0;
        int g = 0;
        do {
            // s runs from 10 to 99 and g from 2 to 5, redrawn until more than g cells lie on each
            // side. Example: s = 10 (column 9) gives L 8 and R 16, which passes any g.
            s = drawBelow(90) + 10;
            g = drawBelow(4) + 2;
        } while (!(espaco(int16_t(s), QStringLiteral("L")) > g && espaco(int16_t(s), QStringLiteral("R")) > g));
        // A word that does not fit downward sends the loop back to draw another word.
        if (!Cabe(w.palavra, int16_t(s), QStringLiteral("V")))
            continue;
        TotalItens = 0;
        Carrega_Palavra(w.palavra, int16_t(s), QStringLiteral("V"), w.dica);
        // Only a down seed can lead into the phases.
        phases = !Sorteia(50);
        break;
    }

    if (phases) {
        // Phase A: across words through the down seed.
        if (!acrossThrough(1, true) || TotalItens >= MaxItens)
            phases = false;
    }
    if (phases && TotalItens < MaxItens && !Sorteia(25)) {
        // Phase B: one down word hanging from the last across word.
        const QString A = ItensJogo.Palavra[TotalItens];
        const int Q = ItensJogo.Ponto[TotalItens];
        // x is where the last across word crossed the seed, so the down word never hangs from that
        // letter.
        const int x = lastMatch;
        bool placed = false;
        for (int t = 0; t < 100 && !placed; ++t) {
            const Sorteio w = sorteiaPalavra();
            // Only words of six letters or more hang from A.
            if (w.palavra.size() <= 5 || jafoi(w.palavra))
                continue;
            for (int k = 1; k <= w.palavra.size() && k <= A.size(); ++k) {
                if (k != x && A[k - 1] == w.palavra[0]
                    && Cabe(w.palavra, int16_t(Q + k - 1), QStringLiteral("V"))) {
                    Carrega_Palavra(w.palavra, int16_t(Q + k - 1), QStringLiteral("V"), w.dica);
                    placed = true;
                    break;
                }
            }
        }
        // Phase C: across words through that down word.  Without one there
        // is nothing to cross, and the search takes over.
        if (placed && TotalItens < MaxItens)
            acrossThrough(3, false);
    }
    if (TotalItens >= MaxItens)
        return;

    // Runs at most 150 sweeps of 10 draws per used cell. NovoJogo repeats the whole build when
    // fewer than 26 words result.
    for (int sweep = 0; sweep < 150; ++sweep) {
        encaixadoidao(10);
        if (TotalItens >= MaxItens)
            return;
    }
}

} // namespace game
