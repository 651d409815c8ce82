/*
 * Chooses which word of the puzzle is active and keeps the caret in a single cell. celulasDe turns
 * a word number into its grid cells. Lbt_Click clears the unconfirmed letters of the previous
 * word, highlights the new one, puts Focus on its first unconfirmed cell and shows its hint.
 * Clicks on cells reach Lbt_Click through Text1_MouseDown, and Text1_GotFocus sends any stray
 * focus back to Focus. The fields item (the active word) and Focus (the cursor cell) are shared
 * with the typing code.
 */
#include "game/form1.h"
#include "game/game_data.h"
#include "services/helpers.h"

namespace game {

// Cells start at Ponto[w] and step by Colunas for "V", otherwise by 1; e.g. Ponto 5, a word of
// three letters and Colunas 10 give 5, 15 and 25. Cells outside 1..MaxQuadrados are dropped, and
// an out-of-range w gives an empty list.
std::vector<int> Form1::celulasDe(int w) const
{
    std::vector<int> cells;
    if (w < 1 || w > MaxItens)
        return cells;
    // Any Sentido other than "V" is walked horizontally here.
    const int step = ItensJogo.Sentido[w] == QLatin1String("V") ? Colunas : 1;
    const int length = int(ItensJogo.Palavra[w].size());
    for (int k = 0; k < length; ++k) {
        const int cell = ItensJogo.Ponto[w] + step * k;
        if (cell >= 1 && cell <= MaxQuadrados)
            cells.push_back(cell);
    }
    return cells;
}

// The flag makes the Change that setText raises ignore this write. The previous value is restored,
// not false, so a write nested inside another program write keeps the flag set.
void Form1::escreveCelula(int k, const QString &text)
{
    const bool before = programaEscrevendo;
    programaEscrevendo = true;
    Text1[k].setText(text);
    programaEscrevendo = before;
}

void Form1::Lbt_Click(int Index)
{
    const int i = Index;
    // NoClick is true for a user's click, so only that plays the sound. VerificaPalavra clears it
    // before its own call, which makes program-driven selections silent, and it is set again here
    // for the next click.
    if (NoClick)
        services::TocaSom(QStringLiteral("select.wav"));
    NoClick = true;
    if (i < 1 || i > MaxItens)
        return;
    // After giving up, a click only shows the hint: nothing is selected or erased.
    if (Desistiu) {
        Label1.setCaption(ItensJogo.Dica[i]);
        return;
    }
    if (ItensJogo.ItemResolvido[i])
        return;

    // The mark stands just left of the word's number.
    Image1.setLeft(leftOfNumberMark(i));
    Image1.zOrder(1);
    Image1.setVisible(true);

    // item is 0 before the first selection, so it is checked before indexing.
    if (item >= 1 && item <= MaxItens) {
        Lbt[item].setForeColor(CorPreta);
        Lbt[item].setFontBold(false);
    }
    // The previous word's unconfirmed letters are erased, including when i equals item, which
    // restarts the same word. Cells shared with confirmed words keep their letters.
    for (int c : celulasDe(item))
        if (!Quadrados.Fixa[c]) {
            escreveCelula(c, QString());
            Text1[c].setBackColor(CorBranca);
        }
    // cursor becomes the first unconfirmed cell in reading order, or stays 0 when every cell of
    // the word is confirmed.
    int cursor = 0;
    for (int c : celulasDe(i))
        if (!Quadrados.Fixa[c]) {
            Text1[c].setBackColor(CorSelecionada);
            if (cursor == 0)
                cursor = c;
        }
    item = int16_t(i);
    Label1.setCaption(ItensJogo.Dica[i]);

    // Focus is set before setFocus so that Text1_GotFocus accepts the cell and does not move the
    // focus elsewhere.
    Focus = int16_t(cursor);
    if (cursor != 0)
        Text1[cursor].setFocus();
    else
        // Every letter of the word is confirmed but the word is not solved
        // yet: it goes to the check at once, as if its last letter had
        // just been typed.
        Picture1.setFocus();
    Lbt[i].setForeColor(CorBranca);
    Lbt[i].setFontBold(true);

    // verificando prevents a check from starting inside a check when VerificaPalavra reselects a
    // word whose cells are all fixed. Otherwise, keys typed ahead during a check are delivered
    // now.
    if (cursor == 0 && !verificando)
        VerificaPalavra(i);
    else
        entregaTeclasPendentes();
}

void Form1::Text1_MouseDown(int Index)
{
    if (Desistiu)
        return;
    // Itens holds one word number, or two numbers separated by a comma for a cell where two words
    // cross.
    const QString &itens = Quadrados.Itens[Index];
    const qsizetype comma = itens.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const int a = itens.left(comma).toInt();
        // At most three digits after the comma are read.
        const int b = itens.mid(comma + 1, 3).toInt();
        const bool aSolved = a >= 1 && a <= MaxItens && ItensJogo.ItemResolvido[a];
        const bool bSolved = b >= 1 && b <= MaxItens && ItensJogo.ItemResolvido[b];
        if (aSolved && bSolved)
            return;
        if (aSolved)
            Lbt_Click(b);
        else if (bSolved)
            Lbt_Click(a);
        else {
            // When neither crossing word is solved, repeated clicks alternate between the two.
            Lbt_Click(Alterna ? a : b);
            Alterna = !Alterna;
        }
        return;
    }
    const int w = itens.toInt();
    if (w >= 1 && w <= MaxItens && !ItensJogo.ItemResolvido[w])
        Lbt_Click(w);
}

// A double click does the same as a press.
void Form1::Text1_DblClick(int Index) { Text1_MouseDown(Index); }

// With no cursor cell (Focus 0), the focus goes to Picture1, so no cell shows a caret.
void Form1::Text1_GotFocus(int Index)
{
    // The caret only ever stands in the cursor cell.
    if (Focus > 0) {
        if (Focus != Index)
            Text1[Focus].setFocus();
    } else {
        Picture1.setFocus();
    }
}

} // namespace game
