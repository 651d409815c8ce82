// Typing into the cells and the word check: which keys a cell takes, how the
// cursor moves on, what a wrong and a right word do, which word follows,
// the give-up button, the covers of solved numbers, and keys typed while a
// check runs.

#include "play_fixture.h"

#include <memory>

namespace game_test {
namespace {

using game::CorConfirmada;
using game::CorSelecionada;

class TypingTest : public KnownPuzzleTest {};

const int C = cellAt(2, 2);  // CASA, across from here
const int A1 = cellAt(2, 3); // CASA's second letter, AÇÃO's first
const int B = cellAt(4, 5);  // BOLO, down from here; its O crosses OVO

TEST_F(TypingTest, TheCursorCellTakesCapitalsAccentedCapitalsAndDigitsOnly)
{
    struct Case {
        const char *typed;
        const char *shown; // "" when the cell stays empty
        bool paste = false;
    };
    const Case cases[] = {
        {"c", "C"},   {"C", "C"},   {"ç", "Ç"}, {"ã", "Ã"}, {"é", "É"}, {"ü", "Ü"},
        {"7", "7"},   {"0", "0"},   {" ", ""},  {"-", ""},  {"ñ", ""},  {"Ñ", ""},
        {"?", ""},    {"ab", "AB", true},       {"ax", "", true},
    };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(typed.toStdString());
        clickNumber(1);
        ASSERT_EQ(focusedCell(), C);
        if (c.paste)
            qobject_cast<QLineEdit *>(form->Text1[C].widget())->insert(typed);
        else
            type(typed);

        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(textOf(C), shown);
        // An accepted key moves the cursor once; a refused one leaves it.
        const int cursor = shown.isEmpty() ? C : A1;
        EXPECT_EQ(form->Focus, cursor);
        EXPECT_EQ(focusedCell(), cursor);
        EXPECT_EQ(textOf(A1), QString());
        EXPECT_EQ(form->item, 1);
    }
    EXPECT_EQ(rightSounds() + wrongSounds(), 0);
}

TEST_F(TypingTest, DeletingInTheEmptyCursorCellChangesNothing)
{
    type(QStringLiteral("c"));
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(focusedCell(), A1);
        EXPECT_EQ(textOf(C), QStringLiteral("C"));
    }
}

TEST_F(TypingTest, ConfirmedCellsArePassedOverAndALastRunOfThemGoesStraightToTheCheck)
{
    solve(3); // OVO: BOLO's second letter, AÇÃO's last
    ASSERT_EQ(form->item, 4);
    type(QStringLiteral("b"));
    EXPECT_EQ(form->Focus, cellAt(6, 5));
    EXPECT_EQ(focusedCell(), cellAt(6, 5));

    // AÇÃO without its accents; its last letter is confirmed, so the third
    // letter typed finishes it.
    clickNumber(2);
    sounds.clear();
    type(QStringLiteral("aca"));
    EXPECT_TRUE(game::ItensJogo.ItemResolvido[2]);
    EXPECT_EQ(rightSounds(), 1);
    QStringList shown;
    for (int k : cellsOfItem(2)) {
        shown << textOf(k);
        EXPECT_EQ(colourOf(k), CorConfirmada) << k;
        EXPECT_TRUE(game::Quadrados.Fixa[k]) << k;
    }
    EXPECT_EQ(shown, (QStringList{"A", "C", "A", "O"}));
}

// Text from elsewhere reaches no cell: not the cursor cell, not another open
// cell, not a confirmed one; typed keys still do.
TEST_F(TypingTest, OnlyKeysTypedIntoTheCursorCellReachTheCells)
{
    solve(3); // OVO, confirmed
    clickNumber(4);
    const int cursor = form->Focus;
    ASSERT_EQ(focusedCell(), cursor);
    const QStringList before = cellTexts();
    const int checks = rightSounds() + wrongSounds();

    // (A press of any button on a cell selects its word.)
    for (int k : {cursor, C, A1, cellAt(5, 4)}) {
        SCOPED_TRACE(k);
        bringForeignText(k);
        EXPECT_EQ(cellTexts(), before);
        EXPECT_EQ(focusedCell(), form->Focus);
    }
    EXPECT_EQ(rightSounds() + wrongSounds(), checks);

    clickNumber(4);
    type(QStringLiteral("b"));
    EXPECT_EQ(textOf(B), QStringLiteral("B"));
}

TEST_F(TypingTest, AWrongWordLosesItsOpenLettersAndIsSelectedAgainSilently)
{
    struct Case {
        int item;
        const char *typed;
    };
    const Case cases[] = {
        {4, "xyz"},   // BOLO with its confirmed O
        {1, "çasa"},  // a cedilla the answer does not have
        {2, "a5a"},   // a digit; AÇÃO's confirmed O makes the fourth letter
    };
    solve(3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        clickNumber(c.item);
        sounds.clear();
        type(QString::fromUtf8(c.typed).left(int(openCellsOfItem(c.item).size())));

        EXPECT_FALSE(game::ItensJogo.ItemResolvido[c.item]);
        EXPECT_EQ(wrongSounds(), 1);
        EXPECT_EQ(sounds.size(), 1) << "nothing but the error: " << sounds.join(' ').toStdString();
        EXPECT_EQ(form->item, c.item);
        const std::vector<int> open = openCellsOfItem(c.item);
        EXPECT_EQ(form->Focus, open.front());
        EXPECT_EQ(focusedCell(), open.front());
        // Emptied, and light yellow again as the word is selected anew.
        for (int k : open) {
            EXPECT_EQ(textOf(k), QString()) << k;
            EXPECT_EQ(colourOf(k), CorSelecionada) << k;
        }
        for (int k : cellsOfItem(c.item))
            if (game::Quadrados.Fixa[k]) {
                EXPECT_EQ(textOf(k), game::Quadrados.Solucao[k]) << k;
                EXPECT_EQ(colourOf(k), CorConfirmada) << k;
            }
    }
}

TEST_F(TypingTest, ARightWordIsConfirmedCoveredAndTheNextOneSelected)
{
    struct Case {
        std::vector<int> solvedBefore;
        int item;
        int next;
    };
    const Case cases[] = {
        {{}, 1, 2},     // the following word
        {{}, 5, 6},     // even with lower ones open
        {{6}, 5, 1},    // the following one is solved: the lowest open one
        {{1, 6}, 5, 2}, // which may lie below
        {{}, 26, 1},    // after the last number, from the first
        {{1}, 26, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "word " << c.item);
        layKnownPuzzle();
        for (int i : c.solvedBefore)
            solve(i);
        clickNumber(c.item);
        sounds.clear();
        type(missingLetters(c.item));

        ASSERT_TRUE(game::ItensJogo.ItemResolvido[c.item]);
        EXPECT_EQ(rightSounds(), 1);
        EXPECT_EQ(sounds.size(), 1) << sounds.join(' ').toStdString();
        for (int k : cellsOfItem(c.item)) {
            EXPECT_EQ(colourOf(k), CorConfirmada) << k;
            EXPECT_EQ(textOf(k), plainLower(game::Quadrados.Solucao[k]).toUpper()) << k;
        }
        // Its number hidden under a block on its tile.
        EXPECT_FALSE(form->Lbt[c.item].Visible());
        ASSERT_TRUE(game::ExisteObjeto(form->ImgR, c.item));
        const platform::Image &block = form->ImgR[c.item];
        EXPECT_TRUE(block.Visible());
        // One twip wider towards the strip's end or a solved neighbour.
        const auto solved = [&](int i) {
            return std::find(c.solvedBefore.begin(), c.solvedBefore.end(), i) != c.solvedBefore.end();
        };
        const int wider = c.item == 1 || solved(c.item - 1);
        const int widerRight = c.item == 26 || solved(c.item + 1);
        EXPECT_EQ(block.Left(), form->Lbt[c.item].Left() - 30 - wider);
        EXPECT_EQ(block.Top(), 6720);
        EXPECT_EQ(block.Width(), 300 + wider + widerRight);
        EXPECT_EQ(block.Height(), 285);

        EXPECT_EQ(form->item, c.next);
        EXPECT_EQ(form->Focus, openCellsOfItem(c.next).front());
        EXPECT_EQ(focusedCell(), form->Focus);
        EXPECT_EQ(form->Label1.Caption(), game::ItensJogo.Dica[c.next]);
    }
}

// Every chance draw gives the same value: the one that makes the whole
// number r = draw x 100 + 1 of each Sorteia.
class FixedDraw : public platform::RandomSource {
public:
    explicit FixedDraw(int r) : draw_((r - 0.5) / 100) {}
    void reseed(double) override {}
    double next() override { return draw_; }

private:
    double draw_;
};

// Each outcome draws between its own two sounds with its own odds: a wrong
// word plays "erro1.wav" when r is below 50 (49 times in 100), a right one
// plays "acerto1.wav" when r is below 60 (59 times in 100).
TEST_F(TypingTest, EachOutcomeDrawsItsSoundWithItsOwnOdds)
{
    struct Case {
        int r;
        const char *wrong;
        const char *right;
    };
    const Case cases[] = {
        {1, "erro1.wav", "acerto1.wav"},   {49, "erro1.wav", "acerto1.wav"}, {50, "erro2.wav", "acerto1.wav"},
        {59, "erro2.wav", "acerto1.wav"},  {60, "erro2.wav", "acerto2.wav"}, {100, "erro2.wav", "acerto2.wav"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "r = " << c.r);
        layKnownPuzzle();
        platform::setRandomSource(std::make_unique<FixedDraw>(c.r));
        sounds.clear();
        type(QStringLiteral("xxxx"));
        EXPECT_EQ(sounds, QStringList{sound(QString::fromLatin1(c.wrong))});
        sounds.clear();
        type(missingLetters(1));
        ASSERT_TRUE(game::ItensJogo.ItemResolvido[1]);
        EXPECT_EQ(sounds, QStringList{sound(QString::fromLatin1(c.right))});
    }
}

TEST_F(TypingTest, TheGiveUpButtonShowsFromTheTenthSolvedWord)
{
    EXPECT_FALSE(form->Image6.Visible());
    for (int i = 9; i <= 25; ++i) {
        solve(i);
        EXPECT_EQ(form->Image6.Visible(), solvedCount() >= 10) << solvedCount() << " solved";
    }
    EXPECT_EQ(solvedCount(), 17);
}

TEST_F(TypingTest, AfterGivingUpATypedKeyShowsTheSolutionLetter)
{
    game::Desistiu = true;
    for (const char *key : {"x", "ç", "c"}) {
        type(QString::fromUtf8(key));
        EXPECT_EQ(textOf(C), QStringLiteral("C")) << key;
        EXPECT_EQ(focusedCell(), C);
    }
}

TEST_F(TypingTest, KeysTypedWhileAWordIsCheckedGoToTheNextWord)
{
    type(QStringLiteral("cas"));
    // CASA's last letter and then AÇÃO's open letters and OVO's second, in
    // one go: all but the first arrive while CASA is being checked.
    typeAhead(QStringLiteral("acaov"));

    EXPECT_TRUE(game::ItensJogo.ItemResolvido[1]);
    EXPECT_TRUE(game::ItensJogo.ItemResolvido[2]);
    EXPECT_EQ(form->item, 3);
    EXPECT_EQ(textOf(cellAt(5, 4)), QStringLiteral("V"));
    EXPECT_EQ(form->Focus, cellAt(5, 5));
    EXPECT_EQ(focusedCell(), cellAt(5, 5));
    EXPECT_EQ(rightSounds(), 2);
    EXPECT_EQ(wrongSounds(), 0);
}

} // namespace
} // namespace game_test
