// Whole games played as a player plays them: words chosen by their numbers,
// by presses on their cells and by the game itself, answers typed in lower
// case and without accents, a wrong word first; then the end of the game
// with the clock stopped and the ranking.

#include "play_fixture.h"

#include <QDir>

namespace game_test {
namespace {

class WholeGameTest : public PlayTest {
protected:
    // Started just before midnight: the clock runs on past it.
    double clockAtStart() const override { return 86000.25; }

    // A word of the right length that is not the answer.
    static QString wrongLetters(int i)
    {
        QString keys = missingLetters(i);
        for (QChar &c : keys)
            c = c == QLatin1Char('z') ? QLatin1Char('x') : QLatin1Char('z');
        return keys;
    }

    // The unsolved word with the highest number.
    static int highestOpenWord()
    {
        for (int i = game::MaxItens; i >= 1; --i)
            if (!game::ItensJogo.ItemResolvido[i])
                return i;
        return 0;
    }

    // An open cell of an unsolved word other than the selected one, a cell
    // it shares with another unsolved word where there is one; with its word.
    std::pair<int, int> cellToPress() const
    {
        std::pair<int, int> plain{0, 0};
        for (int i = 1; i <= game::MaxItens; ++i) {
            if (game::ItensJogo.ItemResolvido[i] || i == form->item)
                continue;
            for (int k : openCellsOfItem(i)) {
                if (game::Quadrados.Itens[k].contains(QLatin1Char(',')))
                    return {k, i};
                if (plain.first == 0)
                    plain = {k, i};
            }
        }
        return plain;
    }

    // Plays the puzzle on the board to its end: the first word wrong once,
    // then every word, chosen in turn by the game, by its number and by a
    // press on one of its cells.  The clock reads finishAt when the last
    // letter is typed.  Returns how many selections the player made.
    int playToTheEnd(double finishAt)
    {
        int selections = 0;
        EXPECT_EQ(form->item, 1);
        const int wrongBefore = wrongSounds();
        type(wrongLetters(1));
        EXPECT_EQ(wrongSounds(), wrongBefore + 1);
        EXPECT_EQ(form->item, 1);
        EXPECT_EQ(form->Focus, openCellsOfItem(1).front());

        for (int turn = 0; solvedCount() < game::MaxItens; ++turn) {
            int target = form->item;
            if (turn % 3 == 1) {
                target = highestOpenWord();
                clickNumber(target);
                ++selections;
            } else if (turn % 3 == 2) {
                const auto [cell, word] = cellToPress();
                if (cell != 0) {
                    target = word;
                    // A crossing of two open words takes one of them at each
                    // press, in turn.
                    for (int press = 0; press < 2 && form->item != target; ++press) {
                        pressCell(cell);
                        ++selections;
                    }
                }
            }
            if (form->item != target) {
                ADD_FAILURE() << "word " << target << " could not be selected";
                return selections;
            }
            EXPECT_EQ(focusedCell(), form->Focus);
            if (solvedCount() == game::MaxItens - 1)
                now = finishAt;
            type(missingLetters(target));
            if (!game::ItensJogo.ItemResolvido[target]) {
                ADD_FAILURE() << "word " << target << " (" << game::ItensJogo.Palavra[target].toStdString()
                              << ") was not accepted";
                return selections;
            }
            if (solvedCount() < game::MaxItens) {
                EXPECT_EQ(form->Image6.Visible(), solvedCount() >= 10) << solvedCount();
            }
        }
        return selections;
    }

    void expectGameOver()
    {
        EXPECT_TRUE(form->TudoResolvido);
        EXPECT_FALSE(form->Timer1.Enabled());
        EXPECT_FALSE(form->Label4.Visible());
        EXPECT_FALSE(form->Image6.Visible());
        EXPECT_EQ(form->Focus, 0);
        // The window's focus (it may wait for the window to be active
        // again after the ranking's dialogs).
        EXPECT_EQ(form->area()->focusWidget(), form->Picture1.widget());
        for (int i = 1; i <= game::MaxItens; ++i) {
            EXPECT_FALSE(form->Lbt[i].Visible()) << i;
            for (int k : cellsOfItem(i))
                EXPECT_EQ(colourOf(k), game::CorConfirmada) << k;
        }
    }

    QString rankingPath() const { return dataFile(QStringLiteral("Ranking.dat")); }
};

TEST_F(WholeGameTest, AGeneratedPuzzlePlayedToItsEndEntersTheRankingAndASlowerOneIsCongratulated)
{
    // The game of the window's first activation.
    ASSERT_EQ(form->item, 1);
    ASSERT_FALSE(form->TudoResolvido);
    ASSERT_TRUE(form->Timer1.Enabled());
    ASSERT_EQ(game::InicioJogo, 86000.25);
    sounds.clear();
    {
        ModalScript dialogs;
        std::vector<RankingRow> table;
        dialogs.then(answerName(QStringLiteral("  Rita")));
        dialogs.then(readRankingTable(table));

        // 12 minutes 34 seconds and a half, past midnight.
        const int selections = playToTheEnd(86754.75);

        expectGameOver();
        EXPECT_TRUE(dialogs.done());
        EXPECT_EQ(messages, QStringList());
        EXPECT_EQ(rightSounds(), game::MaxItens);
        EXPECT_EQ(wrongSounds(), 1);
        EXPECT_EQ(count(QStringLiteral("select.wav")), selections);
        EXPECT_GE(selections, 16);

        EXPECT_EQ(readBytes(rankingPath()), QByteArray("[Ranking5]\r\nNome=\r\nTempo=\r\n"
                                                       "\r\n[Ranking4]\r\nNome=\r\nTempo=\r\n"
                                                       "\r\n[Ranking3]\r\nNome=\r\nTempo=\r\n"
                                                       "\r\n[Ranking2]\r\nNome=\r\nTempo=\r\n"
                                                       "\r\n[Ranking1]\r\nNome=Rita          \r\nTempo=754\r\n"));
        EXPECT_EQ(table, (std::vector<RankingRow>{
                             {"01", "00:12:34", "Rita"},
                             {"02", ".", "."},
                             {"03", ".", "."},
                             {"04", ".", "."},
                             {"05", ".", "."},
                         }));
    }

    // A second game, slower than the five times now stored.
    const QByteArray five = "[Ranking1]\r\nNome=Rita\r\nTempo=754\r\n[Ranking2]\r\nNome=Bia\r\nTempo=800\r\n"
                            "[Ranking3]\r\nNome=Caio\r\nTempo=900\r\n[Ranking4]\r\nNome=Duda\r\nTempo=1000\r\n"
                            "[Ranking5]\r\nNome=Eva\r\nTempo=1999\r\n";
    writeBytes(rankingPath(), five);
    const auto firstPuzzle = game::ItensJogo.Palavra;
    // The player brings the game window back to the front.
    form->area()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->area()));
    now = 50000;
    form->NovoJogo();
    ASSERT_NE(game::ItensJogo.Palavra, firstPuzzle);
    ASSERT_FALSE(form->TudoResolvido);
    ASSERT_EQ(game::InicioJogo, 50000);
    messages.clear();
    ModalScript dialogs; // no dialog may open

    playToTheEnd(52000.9);

    expectGameOver();
    EXPECT_EQ(dialogs.opened(), 0);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Parabéns !!!")});
    EXPECT_EQ(readBytes(rankingPath()), five);
}

TEST_F(WholeGameTest, AGameEndingOnAWordOfConfirmedLettersFinishesAndAFailedRankingWriteIsCongratulated)
{
    layKnownPuzzle();
    ASSERT_TRUE(QDir(dataFile(QString())).removeRecursively());
    ModalScript dialogs;
    dialogs.then(answerName(QStringLiteral("Rita")));

    for (int i : {1, 2, 3, 4})
        solve(i);
    for (int i = 9; i <= game::MaxItens; ++i)
        solve(i);
    solve(5);
    solve(6);
    now = clockAtStart() + 60;
    // Word 7 is the last one typed; word 8, all of its letters confirmed
    // by then, is checked as the game selects it, and ends the game.
    solve(7);

    EXPECT_TRUE(game::ItensJogo.ItemResolvido[8]);
    expectGameOver();
    EXPECT_EQ(form->item, 8);
    EXPECT_TRUE(dialogs.done());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("\"Ranking.dat\""))) << messages[0].toStdString();
    EXPECT_EQ(messages[1], QStringLiteral("Parabéns !!!"));
}

// After the last word nothing reaches the cells any more, by keys or by
// text from elsewhere, and the game is never checked or ranked again.
TEST_F(WholeGameTest, AFinishedGameTakesNoMoreLettersAndEntersTheRankingOnce)
{
    layKnownPuzzle();
    ModalScript dialogs;
    std::vector<RankingRow> table;
    dialogs.then(answerName(QStringLiteral("Rita")));
    dialogs.then(readRankingTable(table));
    for (int i = 1; i <= game::MaxItens; ++i)
        if (!game::ItensJogo.ItemResolvido[i])
            solve(i);
    expectGameOver();
    ASSERT_TRUE(dialogs.done());
    ASSERT_EQ(dialogs.opened(), 2);
    const QByteArray ranked = readBytes(rankingPath());
    ASSERT_TRUE(ranked.contains("Nome=Rita"));
    const QStringList letters = cellTexts();
    const int right = rightSounds();

    form->area()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form->area()));
    const int last = cellsOfItem(game::MaxItens).back();
    for (int k : {cellAt(2, 2), cellAt(3, 10), last}) {
        SCOPED_TRACE(k);
        pressCell(k);
        type(QStringLiteral("zz"));
        bringForeignText(k);
        typeText(form->Text1[k].widget(), QStringLiteral("a"));
    }

    EXPECT_EQ(cellTexts(), letters);

    // Text that reached a cell all the same starts no check.
    qobject_cast<QLineEdit *>(form->Text1[last].widget())->setText(QStringLiteral("Z"));
    EXPECT_EQ(rightSounds(), right);
    EXPECT_EQ(wrongSounds(), 0);
    EXPECT_EQ(dialogs.opened(), 2);
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(readBytes(rankingPath()), ranked);
    EXPECT_TRUE(form->TudoResolvido);
}

} // namespace
} // namespace game_test
