/*
 * Shows the clue of the word under the mouse in a floating box. A mouse move over a cell picks the
 * clue, and Timer3 shows it after a delay and stores its text in avisoa. Timer2 hides the box
 * later, and a mouse move on the form hides it and clears avisoa.
 */
#include "game/form1.h"
#include "game/game_data.h"
#include "platform/services.h"

namespace game {

void Form1::Text1_MouseMove(int Index)
{
    if (Desistiu)
        return;
    const int k = Index;
    const QString &itens = Quadrados.Itens[k];
    const qsizetype comma = itens.indexOf(QLatin1Char(','));
    QString texto;
    bool setaDireita = false;
    bool setaAbaixo = false;
    // Itens holds one item number, or two joined by a comma at a crossing.
    if (comma < 0) {
        const int w = itens.toInt();
        // An empty or solved cell hides the box; empty text converts to 0.
        if (w < 1 || w > MaxItens || ItensJogo.ItemResolvido[w]) {
            Picture2.setVisible(false);
            return;
        }
        texto = ItensJogo.Dica[w];
    } else {
        const int a = itens.left(comma).toInt();
        const int b = itens.mid(comma + 1).toInt();
        if (a < 1 || a > MaxItens || b < 1 || b > MaxItens)
            return;
        const bool aSolved = ItensJogo.ItemResolvido[a];
        const bool bSolved = ItensJogo.ItemResolvido[b];
        if (aSolved && bSolved) {
            Picture2.setVisible(false);
            ImgHintDire.setVisible(false);
            return;
        }
        if (!aSolved && !bSolved) {
            // Example: with item 3 down and item 7 across in either order, across takes Dica[7]
            // and down takes Dica[3].
            const QString across = ItensJogo.Sentido[a] == QLatin1String("H") ? ItensJogo.Dica[a] : ItensJogo.Dica[b];
            const QString down = ItensJogo.Sentido[b] == QLatin1String("V") ? ItensJogo.Dica[b] : ItensJogo.Dica[a];
            texto = across + QChar(13) + down;
            setaDireita = true;
        } else {
            const int w = aSolved ? b : a;
            texto = ItensJogo.Dica[w];
            setaDireita = ItensJogo.Sentido[w] == QLatin1String("H");
            setaAbaixo = ItensJogo.Sentido[w] == QLatin1String("V");
        }
    }
    // The clue already shown is left alone, so moving within a cell does not restart the timers.
    if (texto == avisoa)
        return;

    Picture2.setVisible(false);
    platform::doEvents();
    ImgHintDire.setVisible(setaDireita);
    ImgHintDire2.setVisible(setaAbaixo);
    LbHint.setCaption(texto);

    // The box measures its contents in pixels and lies on the window, in twips.
    const double tpp = platform::twipsPerPixel();
    // The label measures in pixels and the box in twips. 18 and 6 pixels are margins.
    Picture2.setWidth((LbHint.Width() + 18) * tpp);
    Picture2.setHeight((LbHint.Height() + 6) * tpp);
    const platform::TextBox &cell = Text1[k];
    const double top = (cell.Top() + Pic_q2.Top()) * tpp + Pic_q1.Top();
    const double left = (cell.Left() + cell.Width() + Pic_q2.Left()) * tpp + Pic_q1.Left();
    // The box's bottom sits at the cell's top, and its left at the cell's right edge.
    Picture2.setTop(top - Picture2.Height());
    Picture2.setLeft(left);
    Picture2.zOrder(0);

    Timer2.setEnabled(false);
    Timer3.setEnabled(true);
}

void Form1::Timer3_Timer()
{
    Picture2.setVisible(true);
    Timer3.setEnabled(false);
    Timer2.setEnabled(true);
    avisoa = LbHint.Caption();
}

void Form1::Timer2_Timer()
{
    Picture2.setVisible(false);
    Timer2.setEnabled(false);
}

void Form1::Form_MouseMove()
{
    Picture2.setVisible(false);
    avisoa.clear();
    Timer3.setEnabled(false);
}

} // namespace game
