// Selecting a word: by its number in the strip, by a press or a double
// click on one of its cells; the looks of the cells and numbers, the
// marker, the sound, the caret, and the words whose letters are all
// confirmed already.

#include "play_fixture.h"

#include "support/caret.h"

#include <QStyleHints>

#include <QRegularExpression>

namespace game_test {
namespace {

using game::CorBranca;
using game::CorConfirmada;
using game::CorPreta;
using game::CorSelecionada;

class SelectionTest : public KnownPuzzleTest {
protected:
    void doubleClickCell(int k)
    {
        QWidget *cell = form->Text1[k].widget();
        QTest::mousePress(cell, Qt::LeftButton);
        QTest::mouseRelease(cell, Qt::LeftButton);
        QTest::mouseDClick(cell, Qt::LeftButton);
        QTest::mouseRelease(cell, Qt::LeftButton);
    }

    // The position of a widget among its siblings, back (0) to front.
    static int stackIndex(const platform::Control &control)
    {
        const QWidget *w = control.widget();
        return int(w->parentWidget()->children().indexOf(const_cast<QWidget *>(w)));
    }

    int selects() const { return count(QStringLiteral("select.wav")); }
};

const int C = cellAt(2, 2);  // CASA: C A S A
const int A1 = cellAt(2, 3); // the crossing of CASA and AÇÃO
const int O3 = cellAt(5, 3); // the crossing of AÇÃO and OVO
const int B = cellAt(4, 5);  // BOLO: B, then the crossing with OVO, L, O
const int M8 = cellAt(3, 10); // MEU: each cell crosses AMA, SEM or LUA

TEST_F(SelectionTest, ANewWordLightsItsOpenCellsAndThePreviousOneIsErased)
{
    solve(3); // OVO: its last O is BOLO's second letter
    clickNumber(1);
    type(QStringLiteral("ca"));
    ASSERT_EQ(textOf(A1), QStringLiteral("A"));

    clickNumber(4);

    EXPECT_EQ(form->item, 4);
    EXPECT_EQ(form->Label1.Caption(), QStringLiteral("Dica de BOLO"));
    // The word left: its open cells white and empty.
    for (int k : cellsOfItem(1)) {
        EXPECT_EQ(colourOf(k), CorBranca) << k;
        EXPECT_EQ(textOf(k), QString()) << k;
    }
    // The new word: open cells light yellow, the confirmed one kept.
    const std::vector<int> bolo = cellsOfItem(4);
    for (int k : {bolo[0], bolo[2], bolo[3]})
        EXPECT_EQ(colourOf(k), CorSelecionada) << k;
    EXPECT_EQ(colourOf(bolo[1]), CorConfirmada);
    EXPECT_EQ(textOf(bolo[1]), QStringLiteral("O"));
    for (int k : cellsOfItem(3))
        EXPECT_EQ(colourOf(k), CorConfirmada) << k;
    // The cursor on its first open cell, and the caret with it.
    EXPECT_EQ(form->Focus, B);
    EXPECT_EQ(focusedCell(), B);

    // The strip: the new number white and bold over the marker, the old one
    // back to black.
    EXPECT_EQ(form->Lbt[4].ForeColor(), CorBranca);
    EXPECT_TRUE(form->Lbt[4].FontBold());
    EXPECT_EQ(form->Lbt[1].ForeColor(), CorPreta);
    EXPECT_FALSE(form->Lbt[1].FontBold());
    EXPECT_TRUE(form->Image1.Visible());
    EXPECT_EQ(form->Image1.Left(), form->Lbt[4].Left() - 30);
    EXPECT_EQ(form->Image1.Top(), 6735);
    EXPECT_LT(stackIndex(form->Image1), stackIndex(form->Lbt[4]));
    QWidget *window = form->area();
    QWidget *number = form->Lbt[4].widget();
    EXPECT_EQ(window->childAt(number->mapTo(window, number->rect().center())), number);
}

TEST_F(SelectionTest, PressesOnACrossingAlternateAndADoubleClickIsTwoPresses)
{
    struct Step {
        const char *what;
        int cell;
        bool doubleClick;
        int expectedItem;
    };
    // The flag that alternates starts false with the window: the first
    // press takes the later-placed word of the crossing.
    const Step steps[] = {
        {"press", A1, false, 2},
        {"press again", A1, false, 1},
        {"another crossing", O3, false, 3},
        {"double click: word 1, then word 2", A1, true, 2},
        {"press after the double click", A1, false, 1},
    };
    int presses = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        if (step.doubleClick) {
            doubleClickCell(step.cell);
            presses += 2;
        } else {
            pressCell(step.cell);
            presses += 1;
        }
        EXPECT_EQ(form->item, step.expectedItem);
        EXPECT_EQ(form->Focus, openCellsOfItem(step.expectedItem).front());
        EXPECT_EQ(focusedCell(), form->Focus);
        EXPECT_EQ(selects(), presses);
    }
}

TEST_F(SelectionTest, ACrossingWithASolvedWordAlwaysPicksTheOtherAndKeepsTheAlternation)
{
    solve(1);
    ASSERT_EQ(form->item, 2);
    // Word 1 solved: every press on its crossing with word 2 picks word 2
    // and leaves the alternation alone.
    for (int n = 0; n < 3; ++n) {
        pressCell(A1);
        EXPECT_EQ(form->item, 2);
    }
    // Still false: the next crossing of two open words takes the later one.
    pressCell(O3);
    EXPECT_EQ(form->item, 3);

    // A crossing of two solved words: a press does nothing at all.
    solve(2);
    solve(3);
    clickNumber(5);
    sounds.clear();
    pressCell(O3);
    EXPECT_EQ(form->item, 5);
    EXPECT_EQ(focusedCell(), cellAt(2, 10));
    EXPECT_EQ(sounds, QStringList());
}

TEST_F(SelectionTest, EverySelectionClicksButTheFirstOfTheWindowAndThoseOfTheCheck)
{
    // The checks' own selections are silent: a right word, then a wrong one.
    clickNumber(3);
    type(QStringLiteral("ovo"));
    ASSERT_EQ(form->item, 4);
    type(QStringLiteral("xyz"));
    ASSERT_EQ(form->item, 4);
    pressCell(C);
    doubleClickCell(C);

    QStringList heard;
    for (const QString &path : sounds)
        heard << QFileInfo(path).completeBaseName().remove(QRegularExpression(QStringLiteral("\\d$")));
    EXPECT_EQ(heard, (QStringList{QStringLiteral("select"), QStringLiteral("acerto"), QStringLiteral("erro"),
                                  QStringLiteral("select"), QStringLiteral("select"), QStringLiteral("select")}));
}

// The game that the window's first activation started, as it stands.
class SelectionFirstGameTest : public PlayTest {};

TEST_F(SelectionFirstGameTest, TheFirstSelectionAfterTheWindowIsCreatedIsSilent)
{
    EXPECT_EQ(form->item, 1);
    EXPECT_EQ(count(QStringLiteral("select.wav")), 0);
    clickNumber(2);
    EXPECT_EQ(form->item, 2);
    EXPECT_EQ(count(QStringLiteral("select.wav")), 1);
}

TEST_F(SelectionTest, TheCaretAlwaysReturnsToTheCursorCell)
{
    // A caret that blinks fast, so that a blinking cell is seen at once.
    QGuiApplication::styleHints()->setCursorFlashTime(40);
    clickNumber(4);
    ASSERT_EQ(focusedCell(), B);

    // Another cell of the word, a cell of another word, the key that moves
    // the focus on, and a press on another cell of the word.
    const int L = cellAt(6, 5);
    for (int k : {L, C}) {
        form->Text1[k].setFocus();
        EXPECT_EQ(focusedCell(), B) << k;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusedCell(), B);
    EXPECT_EQ(form->item, 4);
    pressCell(L);
    EXPECT_EQ(focusedCell(), B);
    for (int k : {L, C, cellAt(7, 5)})
        EXPECT_FALSE(caretBlinks(form->Text1[k].widget())) << k;
    EXPECT_TRUE(caretBlinks(form->Text1[B].widget()));

    // Without a cursor cell no cell keeps the focus.
    form->Focus = 0;
    form->Text1[C].setFocus();
    EXPECT_EQ(QApplication::focusWidget(), form->Picture1.widget());
    EXPECT_FALSE(caretBlinks(form->Text1[C].widget()));
    QGuiApplication::styleHints()->setCursorFlashTime(1000);
}

// A click anywhere on the window but a cell, a number or a menu button
// changes nothing: the keys still go to the cursor cell.
TEST_F(SelectionTest, AClickOnTheBoardOrAnInertPlaceKeepsTheKeysOnTheCursorCell)
{
    clickNumber(4);
    ASSERT_EQ(focusedCell(), B);
    sounds.clear();
    QWidget *window = form->area();
    const std::vector<std::pair<const char *, QWidget *>> places = {
        {"the grid canvas", form->Pic_q2.widget()},
        {"the viewport", form->Pic_q1.widget()},
        {"a shadow", form->PicSombra[B].widget()},
        {"the window's own background", window},
        {"the clue line", form->Label1.widget()},
        {"the clock", form->Label2.widget()},
        {"the title strip", form->Image3.widget()},
    };
    for (const auto &[what, place] : places) {
        SCOPED_TRACE(what);
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            QTest::mouseClick(place, button, {}, QPoint(1, 1));
            EXPECT_EQ(focusedCell(), B);
            EXPECT_EQ(form->item, 4);
        }
    }
    EXPECT_EQ(sounds, QStringList());
    EXPECT_EQ(messages, QStringList());

    type(QStringLiteral("b"));
    EXPECT_EQ(textOf(B), QStringLiteral("B"));
}

TEST_F(SelectionTest, AfterGivingUpANumberOnlyShowsItsClueAndPressesDoNothing)
{
    type(QStringLiteral("c"));
    game::Desistiu = true;
    const double marker = form->Image1.Left();

    clickNumber(4);
    EXPECT_EQ(form->Label1.Caption(), QStringLiteral("Dica de BOLO"));
    EXPECT_EQ(form->item, 1);
    EXPECT_EQ(form->Focus, A1);
    EXPECT_EQ(form->Image1.Left(), marker);
    EXPECT_FALSE(form->Lbt[4].FontBold());
    EXPECT_TRUE(form->Lbt[1].FontBold());
    for (int k : cellsOfItem(4))
        EXPECT_EQ(colourOf(k), CorBranca) << k;
    EXPECT_EQ(textOf(C), QStringLiteral("C"));

    sounds.clear();
    pressCell(B);
    doubleClickCell(A1);
    EXPECT_EQ(form->item, 1);
    EXPECT_EQ(form->Label1.Caption(), QStringLiteral("Dica de BOLO"));
    EXPECT_EQ(colourOf(B), CorBranca);
    EXPECT_EQ(sounds, QStringList());
}

TEST_F(SelectionTest, AWordWhoseLettersAreAllConfirmedIsCheckedAsSoonAsItIsSelected)
{
    struct Case {
        const char *how;
        std::vector<int> solveFirst;
        std::function<void()> select;
    };
    const Case cases[] = {
        // After word 7 the game itself selects word 8.
        {"as the next word", {5, 6}, [this] { solve(7); }},
        {"by its number", {7, 6, 5}, [this] { clickNumber(8); }},
        {"by a cell it shares with a solved word", {7, 6, 5}, [this] { pressCell(M8); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        layKnownPuzzle();
        for (int i : c.solveFirst)
            solve(i);
        ASSERT_FALSE(game::ItensJogo.ItemResolvido[8]);

        c.select();

        EXPECT_TRUE(game::ItensJogo.ItemResolvido[8]);
        // Words 5, 6, 7 and 8, each right once.
        EXPECT_EQ(rightSounds(), 4);
        EXPECT_EQ(wrongSounds(), 0);
        EXPECT_FALSE(form->Lbt[8].Visible());
        EXPECT_TRUE(game::ExisteObjeto(form->ImgR, 8));
        EXPECT_EQ(textOf(M8), QStringLiteral("M"));
        // Then the next word as after any right word.
        EXPECT_EQ(form->item, 9);
        EXPECT_EQ(focusedCell(), cellsOfItem(9).front());
        EXPECT_EQ(colourOf(cellsOfItem(9).front()), CorSelecionada);
    }
}

} // namespace
} // namespace game_test
