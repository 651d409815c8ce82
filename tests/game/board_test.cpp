// The board the game window builds when it loads: the 572 cells on the grid
// canvas, the 26 numbers of the strip and the 26 grid numbers, and its reset
// between games (wzera).

#include "game_fixture.h"

#include <QSet>

#include <vector>

namespace game_test {
namespace {

using game::ExisteObjeto;
using game::Form1;
using game::ItensJogo;
using game::Quadrados;

// Adds nothing to GameTest: it only gives the board's tests a suite of their own, with GameTest's
// set-up and tear-down.
class BoardTest : public GameTest {};

// Cell 1 at the template's place, 19 x 19 pixels, each next cell one pixel
// less than a cell further on, so that neighbouring borders coincide: the
// right neighbour of cell k is k + 1 and the cell below it k + 26.
TEST_F(BoardTest, CellsLieInRowsOfTwentySixOverlappingByOnePixel)
{
    Form1 &form = loadedForm1();

    struct Cell {
        int k, left, top;
    };
    // Each cell lies 18 pixels past the one before it. For cell 300: (300 − 1) / 26 = row 11 and
    // (300 − 1) % 26 = column 13, so left = 12 + 18·13 = 246 and top = 13 + 18·11 = 211.
    const std::vector<Cell> named = {
        {1, 12, 13},   {2, 30, 13},    {26, 462, 13},  {27, 12, 31},   {28, 30, 31},
        {300, 246, 211}, {546, 462, 373}, {547, 12, 391}, {560, 246, 391}, {572, 462, 391},
    };
    for (const Cell &c : named) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(form.Text1[c.k].Left(), c.left);
        EXPECT_EQ(form.Text1[c.k].Top(), c.top);
    }

    // Cell geometry is relative to the grid canvas, so the canvas is taken at origin (0, 0) in its
    // own coordinates rather than at its place in the form.
    const QRect canvas(QPoint(0, 0), form.Pic_q2.widget()->size());
    // Collects the top-left corner of every cell; the size check after the loop then proves that
    // no two cells share a place.
    QSet<std::pair<int, int>> places;
    for (int k = 1; k <= game::MaxQuadrados; ++k) {
        SCOPED_TRACE(k);
        const platform::TextBox &cell = form.Text1[k];
        ASSERT_EQ(cell.widget()->parentWidget(), form.Pic_q2.widget());
        const QRect box = cell.widget()->geometry();
        EXPECT_EQ(box.size(), QSize(19, 19));
        EXPECT_TRUE(canvas.contains(box));
        places.insert({box.left(), box.top()});
        // The last cell of a row has no right neighbour, since k + 1 starts the next row.
        if (k % game::Colunas != 0) {
            const QRect right = form.Text1[k + 1].widget()->geometry();
            // QRect::right() is left + width − 1. For cell 1 that is 12 + 19 − 1 = 30, which is
            // cell 2's left, so the two cells share one pixel column.
            EXPECT_EQ(right.left(), box.right());
            EXPECT_EQ(right.top(), box.top());
        }
        // Cells of the bottom row have no cell below them, so this check is skipped for them.
        if (k + game::Colunas <= game::MaxQuadrados) {
            const QRect below = form.Text1[k + game::Colunas].widget()->geometry();
            EXPECT_EQ(below.top(), box.bottom());
            EXPECT_EQ(below.left(), box.left());
        }
        // A freshly loaded cell is hidden and empty, with black text on white; other code shows
        // cells only when a word is placed.
        EXPECT_FALSE(cell.Visible());
        EXPECT_EQ(cell.Text(), QString());
        EXPECT_EQ(cell.BackColor(), game::CorBranca);
        EXPECT_EQ(cell.ForeColor(), game::CorPreta);
    }
    EXPECT_EQ(places.size(), game::MaxQuadrados);
    // 573 is one past MaxQuadrados, so the cell array ends exactly at 572.
    EXPECT_FALSE(ExisteObjeto(form.Text1, 573));
}

TEST_F(BoardTest, StripNumbersStandOverTheTilesAndGridNumbersWaitHidden)
{
    Form1 &form = loadedForm1();

    for (int i = 1; i <= game::MaxItens; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(ExisteObjeto(form.Lbt, i));
        const platform::Label &number = form.Lbt[i];
        EXPECT_EQ(number.Caption(), QString::number(i));
        // The strip numbers are spaced 315 units apart from 195. For i = 26: 195 + 315·25 = 8070,
        // the value checked after the loop.
        EXPECT_EQ(number.Left(), 195 + 315 * (i - 1));
        EXPECT_EQ(number.Top(), 6780);
        EXPECT_EQ(number.Width(), 225);
        EXPECT_EQ(number.Height(), 255);
        EXPECT_TRUE(number.Visible());
        EXPECT_FALSE(number.FontBold());

        // The grid numbers are loaded with the strip, but they are hidden and placed on the grid
        // canvas like the cells.
        ASSERT_TRUE(ExisteObjeto(form.LB, i));
        EXPECT_FALSE(form.LB[i].Visible());
        EXPECT_EQ(form.LB[i].widget()->parentWidget(), form.Pic_q2.widget());
    }
    EXPECT_EQ(form.Lbt[26].Left(), 8070);
    EXPECT_FALSE(ExisteObjeto(form.Lbt, 27));
    EXPECT_FALSE(ExisteObjeto(form.LB, 27));
}

TEST_F(BoardTest, ExisteObjetoAnswersForLoadedElementsOnly)
{
    Form1 &form = loadedForm1();

    EXPECT_TRUE(ExisteObjeto(form.Text1, 572));
    // Index 0 also counts as loaded for Text1.
    EXPECT_TRUE(ExisteObjeto(form.Text1, 0));
    // PicSombra and ImgR hold no elements but index 0 until load(k) creates one.
    for (int k : {1, 300, 572})
        EXPECT_FALSE(ExisteObjeto(form.PicSombra, k)) << k;
    EXPECT_FALSE(ExisteObjeto(form.ImgR, 1));

    form.PicSombra.load(300);
    EXPECT_TRUE(ExisteObjeto(form.PicSombra, 300));
    // Loading index 300 creates that element alone, not its neighbours.
    EXPECT_FALSE(ExisteObjeto(form.PicSombra, 301));
}

TEST_F(BoardTest, WzeraEmptiesTheBoardAndLeavesTheRestAlone)
{
    Form1 &form = loadedForm1();

    // A board as a game leaves it: cells in use with text and colours,
    // shadows, solved marks, grid numbers shown, strip numbers bold.
    const std::vector<int> used = {1, 2, 3, 27, 300, 572};
    for (int k : used) {
        form.Text1[k].setVisible(true);
        form.Text1[k].setText(QStringLiteral("A"));
        form.Text1[k].setBackColor(game::CorConfirmada);
        form.Text1[k].setForeColor(platform::rgb(255, 0, 0));
        form.PicSombra.load(k).setVisible(true);
        Quadrados.Itens[k] = QStringLiteral("3,12");
        Quadrados.Tipo[k] = QStringLiteral("M");
        Quadrados.Fixa[k] = true;
        Quadrados.Solucao[k] = QStringLiteral("A");
    }
    for (int i : {1, 7, 26}) {
        form.ImgR.load(i).setVisible(true);
        form.LB[i].setVisible(true);
        form.Lbt[i].setFontBold(true);
        form.Lbt[i].setForeColor(platform::rgb(255, 255, 255));
        // Hidden on purpose, so that the check after wzera can show that it makes the strip
        // numbers visible again.
        form.Lbt[i].setVisible(false);
        ItensJogo.ItemResolvido[i] = true;
    }
    // Every word is filled so that the word left in place after wzera proves it does not touch
    // ItensJogo.Palavra.
    for (int i = 1; i <= game::MaxItens; ++i)
        ItensJogo.Palavra[i] = QStringLiteral("PALAVRA%1").arg(i);
    game::TotalItens = 26;
    form.item = 7;
    form.Focus = 300;

    // A second run clears a board that is already empty: wzera must cope with shadows and marks
    // that are no longer loaded.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        form.wzera();

        for (int i = 1; i <= game::MaxItens; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(form.Lbt[i].Visible());
            EXPECT_FALSE(form.Lbt[i].FontBold());
            EXPECT_EQ(form.Lbt[i].ForeColor(), game::CorPreta);
            EXPECT_FALSE(form.LB[i].Visible());
            // Marks and shadows are unloaded, not just hidden, so ExisteObjeto reports them gone.
            EXPECT_FALSE(ExisteObjeto(form.ImgR, i));
            EXPECT_FALSE(ItensJogo.ItemResolvido[i]);
        }
        for (int k = 1; k <= game::MaxQuadrados; ++k) {
            SCOPED_TRACE(k);
            EXPECT_FALSE(form.Text1[k].Visible());
            EXPECT_EQ(form.Text1[k].ForeColor(), game::CorPreta);
            EXPECT_FALSE(ExisteObjeto(form.PicSombra, k));
            EXPECT_EQ(Quadrados.Itens[k], QString());
            EXPECT_FALSE(Quadrados.Fixa[k]);
        }
        // The templates stay.
        EXPECT_TRUE(ExisteObjeto(form.PicSombra, 0));
        EXPECT_TRUE(ExisteObjeto(form.ImgR, 0));

        // Left for the callers and word placement to set.
        for (int k : used) {
            // Text and background colour survive wzera, even though visibility and text colour are
            // reset.
            EXPECT_EQ(form.Text1[k].Text(), QStringLiteral("A"));
            EXPECT_EQ(form.Text1[k].BackColor(), game::CorConfirmada);
            EXPECT_EQ(Quadrados.Tipo[k], QStringLiteral("M"));
            EXPECT_EQ(Quadrados.Solucao[k], QStringLiteral("A"));
        }
        EXPECT_EQ(ItensJogo.Palavra[26], QStringLiteral("PALAVRA26"));
        EXPECT_EQ(game::TotalItens, 26);
        EXPECT_EQ(form.item, 7);
        EXPECT_EQ(form.Focus, 300);
    }

    // Shadows and marks can be made again for the next game.
    EXPECT_NO_THROW(form.PicSombra.load(300));
    EXPECT_NO_THROW(form.ImgR.load(7));
}

} // namespace
} // namespace game_test
