/*
 * Lays out the puzzle grid's cells as a control array, row by row, and clears the board, the word
 * list and the solved flags before a puzzle is drawn or loaded.
 */
#include "game/form1.h"
#include "game/game_data.h"

namespace game {

void Form1::CarregaQuadrados()
{
    // Cells overlap their neighbours by one pixel so that their one-pixel
    // borders coincide.
    int column = 0;
    for (int k = 1; k <= MaxQuadrados; ++k) {
        if (!Text1.exists(k))
            Text1.load(k);
        platform::TextBox &cell = Text1[k];
        ++column;
        if (k == 1) {
            cell.setTop(Text1[0].Top());
            cell.setLeft(Text1[0].Left());
        } else if (column == Colunas + 1) {
            cell.setTop(Text1[k - 1].Top() + Text1[k - 1].Height() - 1);
            cell.setLeft(Text1[k - Colunas].Left());
            column = 1;
        } else {
            cell.setTop(Text1[k - 1].Top());
            cell.setLeft(Text1[k - 1].Left() + Text1[k - 1].Width() - 1);
        }
        cell.setText(QString());
    }
}

void Form1::wzera()
{
    for (int i = 1; i <= MaxItens; ++i) {
        if (Lbt.exists(i)) {
            Lbt[i].setFontBold(false);
            Lbt[i].setForeColor(CorPreta);
            Lbt[i].setVisible(true);
        }
        if (LB.exists(i))
            LB[i].setVisible(false);
        // Solved-word pictures and cell shadows are unloaded, while word labels and cells are only
        // reset and hidden.
        if (ImgR.exists(i))
            ImgR.unload(i);
        ItensJogo.ItemResolvido[i] = false;
    }
    for (int k = 1; k <= MaxQuadrados; ++k) {
        if (Text1.exists(k)) {
            Text1[k].setVisible(false);
            Text1[k].setForeColor(CorPreta);
        }
        if (PicSombra.exists(k))
            PicSombra.unload(k);
        Quadrados.Itens[k].clear();
        Quadrados.Fixa[k] = false;
    }
}

} // namespace game
