// The clue box shown beside a cell under the pointer: its text and arrows
// for a word and for a crossing, no box for solved words, its place on the
// cell's corner, the half second before it shows and the three seconds it
// stays, and the background that takes it away.  The timers are stepped by
// hand.

#include "play_fixture.h"

#include <QMouseEvent>

namespace game_test {
namespace {

const QChar CR(13);
const int V5 = cellAt(5, 4);  // OVO's middle letter, of no other word
const int A1 = cellAt(2, 3);  // CASA across and AÇÃO down cross here
const int O3 = cellAt(5, 3);  // AÇÃO down and OVO across cross here
const int S1 = cellAt(2, 4);  // CASA's third letter, of no other word
const int A4 = cellAt(2, 5);  // CASA's last letter, of no other word

class HoverClueTest : public KnownPuzzleTest {
protected:
    void SetUp() override
    {
        KnownPuzzleTest::SetUp();
        overBackground();
    }

    static void moveOver(QWidget *widget)
    {
        const QPoint at(2, 2);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    void hover(int k) { moveOver(form->Text1[k].widget()); }
    void overBackground() { moveOver(form->Pic_q2.widget()); }

    // The box as the player sees it.
    bool shown() const { return form->Picture2.widget()->isVisible(); }
    QString text() const { return form->LbHint.Caption(); }
    bool rightArrow() const { return form->ImgHintDire.Visible(); }
    bool downArrow() const { return form->ImgHintDire2.Visible(); }
    bool pending() const { return form->Timer3.Enabled(); }

    // Half a second with the pointer at rest: the show timer's tick.
    void waitToShow() { form->Timer3.elapse(); }
    // Three seconds more: the hide timer's tick.
    void waitToHide() { form->Timer2.elapse(); }
};

TEST_F(HoverClueTest, TheTimersRunHalfASecondToShowAndThreeSecondsToHide)
{
    EXPECT_EQ(form->Timer3.Interval(), 500);
    EXPECT_EQ(form->Timer2.Interval(), 3000);

    hover(V5);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(pending());
    EXPECT_FALSE(form->Timer2.Enabled());
    EXPECT_EQ(text(), QStringLiteral("Dica de OVO"));
    EXPECT_FALSE(rightArrow());
    EXPECT_FALSE(downArrow());

    waitToShow();
    EXPECT_TRUE(shown());
    EXPECT_FALSE(pending());
    EXPECT_TRUE(form->Timer2.Enabled());
    EXPECT_EQ(form->avisoa, QStringLiteral("Dica de OVO"));

    waitToHide();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(form->Timer2.Enabled());
    EXPECT_EQ(form->avisoa, QStringLiteral("Dica de OVO"));
}

TEST_F(HoverClueTest, TheSameWordGetsNoSecondBoxUntilThePointerCrossesTheBackground)
{
    hover(S1);
    waitToShow();
    waitToHide();

    // Cells of the same word, the box expired: nothing comes back.
    for (int k : {S1, A4, cellAt(2, 2)}) {
        hover(k);
        EXPECT_FALSE(pending()) << k;
        EXPECT_FALSE(shown()) << k;
    }

    // Over the canvas between the cells, over the viewport, over the window.
    for (QWidget *background : {form->Pic_q2.widget(), form->Pic_q1.widget(), form->area()}) {
        hover(V5);
        waitToShow();
        ASSERT_TRUE(shown());
        moveOver(background);
        EXPECT_FALSE(shown());
        EXPECT_FALSE(pending());
        EXPECT_EQ(form->avisoa, QString());
        form->Timer2.setEnabled(false);

        hover(V5);
        EXPECT_TRUE(pending());
    }

    // Moving on to another word prepares its clue at once.
    hover(V5);
    waitToShow();
    hover(S1);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(pending());
    EXPECT_FALSE(form->Timer2.Enabled());
    EXPECT_EQ(text(), QStringLiteral("Dica de CASA"));
}

TEST_F(HoverClueTest, ACrossingShowsTheAcrossClueThenTheDownClueWithTheirArrows)
{
    struct Case {
        const char *what;
        std::vector<int> solved;
        int cell;
        QString text;
        bool right, down;
    };
    const std::vector<Case> cases = {
        {"both open", {}, A1, QStringLiteral("Dica de CASA") + CR + QStringLiteral("Dica de AÇÃO"), true, false},
        // OVO was placed after AÇÃO: the across clue still comes first.
        {"both open, the down word placed first", {}, O3,
         QStringLiteral("Dica de OVO") + CR + QStringLiteral("Dica de AÇÃO"), true, false},
        {"across solved", {1}, A1, QStringLiteral("Dica de AÇÃO"), false, true},
        {"down solved", {2}, O3, QStringLiteral("Dica de OVO"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        layKnownPuzzle();
        for (int i : c.solved)
            solve(i);
        overBackground();

        hover(c.cell);
        waitToShow();
        EXPECT_TRUE(shown());
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(rightArrow(), c.right);
        EXPECT_EQ(downArrow(), c.down);
    }
}

TEST_F(HoverClueTest, SolvedWordsAndAGameGivenUpShowNoBox)
{
    solve(1);
    solve(2);
    // A word solved, and a crossing of two solved words.
    for (int k : {S1, A1}) {
        overBackground();
        hover(V5);
        waitToShow();
        ASSERT_TRUE(shown());
        hover(k);
        EXPECT_FALSE(shown()) << k;
        EXPECT_FALSE(pending()) << k;
    }

    overBackground();
    game::Desistiu = true;
    hover(V5);
    EXPECT_FALSE(pending());
    EXPECT_FALSE(shown());
}

// The box stands on the cell's top right corner, wherever the canvas lies
// in the viewport, and every line of its clue shows whole.
TEST_F(HoverClueTest, TheBoxStandsOnTheCellsCornerAndHoldsItsLinesWhole)
{
    QWidget *window = form->area();
    for (int k : {V5, A1}) {
        SCOPED_TRACE(k);
        overBackground();
        hover(k);
        waitToShow();
        const QWidget *cell = form->Text1[k].widget();
        const QRect box = form->Picture2.widget()->geometry();
        const QPoint corner = cell->mapTo(window, QPoint(cell->width(), 0));
        EXPECT_EQ(box.bottomLeft() + QPoint(0, 1), corner);

        const QRect label = form->LbHint.widget()->geometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), box.size()).contains(label));
        EXPECT_EQ(box.width(), label.width() + 18);
        EXPECT_EQ(box.height(), label.height() + 6);
        const int lines = text().count(CR) + 1;
        const QFontMetrics fm(form->LbHint.widget()->font());
        EXPECT_GE(label.height(), fm.height() + (lines - 1) * fm.lineSpacing());
    }
}

} // namespace
} // namespace game_test
