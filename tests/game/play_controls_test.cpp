// The clock, the help "Socorro", giving up and the restart, played on the
// known puzzle: the clock label at its ticks (across midnight too), which
// cell a help request reveals and what it costs, the solution shown after
// giving up, and what "Reiniciar" and "Novo jogo" do in each state.

#include "play_fixture.h"
#include "puzzle_fixture.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace game_test {
namespace {

using game::CorBranca;
using game::CorConfirmada;
using game::CorPreta;
using game::CorSelecionada;
using game::Quadrados;
using platform::MsgAnswer;
using platform::MsgButtons;

const platform::Color Vermelho = platform::rgb(255, 0, 0);

const QString PerguntaSocorro =
    QStringLiteral("Uma letra será revelada e dois minutos serão acrescentados ao seu tempo");

// Cells of the known puzzle.
const int C1 = cellAt(2, 2);   // CASA's first letter
const int A1 = cellAt(2, 3);   // CASA and AÇÃO
const int Cedilha = cellAt(3, 3); // AÇÃO's Ç
const int Til = cellAt(4, 3);  // AÇÃO's Ã
const int O2 = cellAt(5, 3);   // AÇÃO's last letter, OVO's first
const int V3 = cellAt(5, 4);   // OVO's V
const int O4 = cellAt(5, 5);   // OVO's last letter, BOLO's second: the last crossing
const int A5 = cellAt(2, 10);  // AMA's first letter
const int S6 = cellAt(2, 11);  // SEM's first letter
const int M8 = cellAt(3, 10);  // AMA and MEU
const int U8 = cellAt(3, 12);  // LUA and MEU
const int I26 = cellAt(16, 13); // REI's last letter: the last cell in use

// Chance draws of our choosing, so that a help request scans the way a test
// says: up from cell 1, or down from cell 572.  Once they are used up, a
// seeded source takes over (a puzzle cannot be built from one draw).
class ScriptedDraws : public platform::RandomSource {
public:
    explicit ScriptedDraws(const std::vector<bool> &upwards) : then_(platform::makeSeededRandomSource(7))
    {
        // Sorteia(50) is true for a draw below 0.49.
        for (bool up : upwards)
            draws_.push_back(up ? 0.0 : 0.99);
    }
    void reseed(double seed) override { then_->reseed(seed); }
    double next() override
    {
        if (draws_.empty())
            return then_->next();
        const double draw = draws_.front();
        draws_.pop_front();
        return draw;
    }

private:
    std::deque<double> draws_;
    std::unique_ptr<platform::RandomSource> then_;
};

void scanDirections(const std::vector<bool> &upwards)
{
    platform::setRandomSource(std::make_unique<ScriptedDraws>(upwards));
}

const bool Up = true;
const bool Down = false;

// What the player can see of a game, and the game's state behind it.
struct GameState {
    std::vector<QString> text;
    std::vector<platform::Color> back;
    std::vector<platform::Color> fore;
    std::vector<bool> shown;
    std::vector<bool> fixa;
    std::vector<QString> itens;
    std::vector<bool> solved;
    int item = 0;
    int focus = 0;
    double inicio = 0;
    QString clue;
    QString clock;
    bool desistiu = false;
    bool over = false;
    bool desistir = false;
    bool help = false;
};

class PlayControlsTest : public KnownPuzzleTest {
protected:
    void clickMenu(int index) { QTest::mouseClick(form->Label3[index].widget(), Qt::LeftButton); }

    void askForHelp(MsgAnswer answer)
    {
        answers.push_back(answer);
        QTest::mouseClick(form->Label4.widget(), Qt::LeftButton);
    }

    // Solves the words, each selected by its number.
    void solveAll(std::initializer_list<int> words)
    {
        for (int i : words)
            solve(i);
    }

    // Ten words solved, so that "Desistir" shows.
    void solveTen()
    {
        solveAll({1, 9, 10, 11, 12, 13, 14, 15, 16, 17});
        ASSERT_TRUE(form->Image6.Visible());
    }

    static int confirmedCells()
    {
        int n = 0;
        for (int k = 1; k <= game::MaxQuadrados; ++k)
            n += Quadrados.Fixa[k] ? 1 : 0;
        return n;
    }

    // The words through cell k, by its numbers.
    static std::vector<int> wordsThrough(int k)
    {
        std::vector<int> words;
        for (const QString &n : Quadrados.Itens[k].split(QLatin1Char(',')))
            words.push_back(n.toInt());
        return words;
    }

    GameState state() const
    {
        GameState s;
        for (int k = 0; k <= game::MaxQuadrados; ++k) {
            const platform::TextBox &cell = form->Text1[k];
            s.text.push_back(cell.Text());
            s.back.push_back(cell.BackColor());
            s.fore.push_back(cell.ForeColor());
            s.shown.push_back(cell.Visible());
            s.fixa.push_back(Quadrados.Fixa[k]);
            s.itens.push_back(Quadrados.Itens[k]);
        }
        for (int i = 1; i <= game::MaxItens; ++i)
            s.solved.push_back(game::ItensJogo.ItemResolvido[i]);
        s.item = form->item;
        s.focus = form->Focus;
        s.inicio = game::InicioJogo;
        s.clue = form->Label1.Caption();
        s.clock = form->Label2.Caption();
        s.desistiu = game::Desistiu;
        s.over = form->TudoResolvido;
        s.desistir = form->Image6.Visible();
        s.help = form->Label4.Visible();
        return s;
    }

    static ::testing::AssertionResult sameState(const GameState &a, const GameState &b)
    {
        for (int k = 0; k <= game::MaxQuadrados; ++k)
            if (a.text[k] != b.text[k] || a.back[k] != b.back[k] || a.fore[k] != b.fore[k]
                || a.shown[k] != b.shown[k] || a.fixa[k] != b.fixa[k] || a.itens[k] != b.itens[k])
                return ::testing::AssertionFailure() << "cell " << k << " changed";
        if (a.solved != b.solved)
            return ::testing::AssertionFailure() << "the solved words changed";
        if (a.item != b.item || a.focus != b.focus || a.clue != b.clue)
            return ::testing::AssertionFailure() << "the selection changed";
        if (a.inicio != b.inicio || a.clock != b.clock)
            return ::testing::AssertionFailure() << "the clock changed";
        if (a.desistiu != b.desistiu || a.over != b.over || a.desistir != b.desistir || a.help != b.help)
            return ::testing::AssertionFailure() << "the state of the game changed";
        return ::testing::AssertionSuccess();
    }

    bool knownPuzzleStands() const
    {
        for (int i = 0; i < game::MaxItens; ++i)
            if (game::ItensJogo.Palavra[i + 1] != QString::fromUtf8(knownWords()[i].word))
                return false;
        return true;
    }
};

TEST_F(PlayControlsTest, TheClockShowsTheWholeSecondsSinceTheGameBeganAndRunsOnPastMidnight)
{
    struct Reading {
        double at;
        const char *shows;
    };
    struct Case {
        const char *what;
        double start;
        std::vector<Reading> readings;
    };
    const Case cases[] = {
        {"begun at noon", Start, {{Start, "00:00:00"}, {Start + 0.75, "00:00:00"}, {Start + 1, "00:00:01"},
                                   {Start + 59.75, "00:00:59"}, {Start + 3723.5, "01:02:03"}}},
        {"across midnight", 86390, {{86399.75, "00:00:09"}, {86400, "00:00:10"}, {86400.25, "00:00:10"},
                                    {86410, "00:00:20"}, {86390 + 7200, "02:00:00"}}},
        {"begun after midnight", 86400 + 3600.25, {{90000.25 + 61, "00:01:01"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.start != Start) {
            now = c.start;
            clickMenu(0);
            ASSERT_FALSE(knownPuzzleStands()) << "no new game";
            EXPECT_EQ(form->Label2.Caption(), QStringLiteral("00:00:00"));
        }
        for (const Reading &r : c.readings)
            EXPECT_EQ(clockAt(r.at), QString::fromLatin1(r.shows)) << "at " << r.at;
    }

    // The 300 ms timer is what ticks.
    EXPECT_EQ(form->Timer1.Interval(), 300);
    EXPECT_TRUE(form->Timer1.Enabled());
    now = 90000.25 + 125;
    form->Timer1.OnTimer();
    EXPECT_EQ(form->Label2.Caption(), QStringLiteral("00:02:05"));
}

TEST_F(PlayControlsTest, HelpAnsweredWithCancelChangesNothing)
{
    type(QStringLiteral("ca"));
    ASSERT_EQ(clockAt(Start + 30), QStringLiteral("00:00:30"));
    const GameState before = state();

    askForHelp(MsgAnswer::Cancel);

    EXPECT_EQ(messages, QStringList{PerguntaSocorro});
    EXPECT_EQ(buttons, std::vector<MsgButtons>{MsgButtons::OKCancel});
    EXPECT_TRUE(sameState(state(), before));
    EXPECT_EQ(clockAt(Start + 30), QStringLiteral("00:00:30"));
    EXPECT_EQ(focusedCell(), cellAt(2, 4));
}

TEST_F(PlayControlsTest, HelpRevealsAnEmptyCrossingFirstAndNeverATypedLetter)
{
    struct Case {
        const char *what;
        std::function<void()> play;
        std::vector<bool> scans; // the first pass's direction, then the second's
        int revealed;
        const char *letter;
    };
    const auto noCrossingLeft = [this] {
        solveAll({1, 2, 3, 4, 8});
        clickNumber(5);
        type(QStringLiteral("x"));
    };
    const Case cases[] = {
        {"a fresh puzzle scanned up", [] {}, {Up}, A1, "A"},
        {"a fresh puzzle scanned down", [] {}, {Down}, O4, "O"},
        // MEU holds M (right) and X (wrong), each on a crossing.
        {"typed crossings scanned up",
         [this] {
             solveAll({1, 2, 3, 4});
             clickNumber(8);
             type(QStringLiteral("mx"));
         },
         {Up}, U8, "U"},
        {"a typed crossing scanned down",
         [this] {
             clickNumber(4);
             type(QStringLiteral("bo"));
         },
         {Down}, O2, "O"},
        // Every crossing confirmed: any empty cell in use, in a direction
        // drawn anew; AMA's first letter is typed.
        {"no crossing left, scanned up", noCrossingLeft, {Down, Up}, S6, "S"},
        {"no crossing left, scanned down", noCrossingLeft, {Up, Down}, I26, "I"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        layKnownPuzzle();
        c.play();
        const int confirmed = confirmedCells();
        const int rightBefore = rightSounds();
        const int wrongBefore = wrongSounds();
        messages.clear();
        scanDirections(c.scans);

        askForHelp(MsgAnswer::OK);

        const int k = c.revealed;
        EXPECT_EQ(messages, QStringList{PerguntaSocorro});
        EXPECT_EQ(textOf(k), QString::fromUtf8(c.letter));
        EXPECT_EQ(colourOf(k), CorConfirmada);
        EXPECT_EQ(form->Text1[k].ForeColor(), CorPreta);
        EXPECT_TRUE(Quadrados.Fixa[k]);
        EXPECT_EQ(confirmedCells(), confirmed + 1);
        // A word through the cell is selected, with its clue.
        const std::vector<int> words = wordsThrough(k);
        EXPECT_NE(std::find(words.begin(), words.end(), form->item), words.end()) << "word " << form->item;
        EXPECT_EQ(form->Label1.Caption(), game::ItensJogo.Dica[form->item]);
        EXPECT_EQ(form->Focus, openCellsOfItem(form->item).front());
        EXPECT_EQ(focusedCell(), form->Focus);
        // Writing the letter checked no word.
        EXPECT_EQ(rightSounds(), rightBefore);
        EXPECT_EQ(wrongSounds(), wrongBefore);
    }
}

TEST_F(PlayControlsTest, EachRevealAddsTwoMinutesAtTheNextTickAndSelectsTheCrossingsWordsInTurn)
{
    ASSERT_EQ(clockAt(Start + 10), QStringLiteral("00:00:10"));
    scanDirections({Up, Up});

    // The first press on a crossing of two open words, in this window,
    // selects the later-placed one.
    askForHelp(MsgAnswer::OK);
    EXPECT_EQ(textOf(A1), QStringLiteral("A"));
    EXPECT_EQ(form->item, 2);
    EXPECT_EQ(focusedCell(), Cedilha);
    EXPECT_EQ(form->Label2.Caption(), QStringLiteral("00:00:10"));
    EXPECT_EQ(clockAt(Start + 10), QStringLiteral("00:02:10"));

    askForHelp(MsgAnswer::OK);
    EXPECT_EQ(textOf(M8), QStringLiteral("M"));
    EXPECT_EQ(form->item, 5);
    EXPECT_EQ(focusedCell(), A5);
    EXPECT_EQ(clockAt(Start + 11), QStringLiteral("00:04:11"));
    EXPECT_DOUBLE_EQ(game::InicioJogo, Start - 240);
}

TEST_F(PlayControlsTest, ARevealThatFillsAWordsLastOpenCellGetsTheWordChecked)
{
    // AMA and SEM confirm MEU's M and E; LUA is selected next.
    solveAll({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(form->item, 7);
    const int rightBefore = rightSounds();
    scanDirections({Up});

    askForHelp(MsgAnswer::OK);

    // The press on U selects MEU, which has no open cell left.
    EXPECT_EQ(textOf(U8), QStringLiteral("U"));
    EXPECT_TRUE(game::ItensJogo.ItemResolvido[8]);
    EXPECT_FALSE(game::ItensJogo.ItemResolvido[7]);
    EXPECT_EQ(rightSounds(), rightBefore + 1);
    EXPECT_EQ(form->item, 9);
    EXPECT_EQ(focusedCell(), cellsOfItem(9).front());
    EXPECT_EQ(textOf(cellAt(2, 12)), QString());
    EXPECT_EQ(colourOf(cellAt(2, 12)), CorBranca);
}

TEST_F(PlayControlsTest, GivingUpShowsTheMissingAndWrongLettersInRedAndFreezesTheClock)
{
    // CASA and CÉU (typed without its accent) among ten solved words; AÇÃO
    // holds a plain C for its Ç and a right Ã.
    solveTen();
    clickNumber(2);
    type(QString::fromUtf8("cã"));
    // A word file may hold its words in lower case.
    Quadrados.Solucao[V3] = QStringLiteral("v");
    ASSERT_EQ(form->Focus, O2);
    ASSERT_EQ(clockAt(Start + 65), QStringLiteral("00:01:05"));
    const GameState before = state();
    sounds.clear();

    clickMenu(0);

    struct Cell {
        const char *what;
        int k;
        const char *text;
        platform::Color back;
        platform::Color fore;
    };
    const Cell cells[] = {
        {"confirmed", A1, "A", CorConfirmada, CorPreta},
        {"confirmed without its accent", cellAt(12, 2), "E", CorConfirmada, CorPreta},
        {"plain where accented", Cedilha, "Ç", CorSelecionada, Vermelho},
        {"typed exactly", Til, "Ã", CorSelecionada, CorPreta},
        {"missing in the selected word", O2, "O", CorSelecionada, Vermelho},
        {"missing elsewhere", V3, "V", CorBranca, Vermelho},
        {"missing and accented", cellAt(14, 2), "Ê", CorBranca, Vermelho},
    };
    for (const Cell &c : cells) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(c.k), QString::fromUtf8(c.text));
        EXPECT_EQ(colourOf(c.k), c.back);
        EXPECT_EQ(form->Text1[c.k].ForeColor(), c.fore);
    }
    // Every cell in use shows its solution in capitals, red unless it held
    // it already; every cell is confirmed and belongs to no word any more.
    for (int k = 1; k <= game::MaxQuadrados; ++k) {
        EXPECT_TRUE(Quadrados.Fixa[k]) << k;
        EXPECT_EQ(Quadrados.Itens[k], QString()) << k;
        EXPECT_EQ(form->Text1[k].Visible(), before.shown[k]) << k;
        if (!before.shown[k])
            continue;
        const QString solution = Quadrados.Solucao[k].toUpper();
        EXPECT_EQ(textOf(k), before.fixa[k] ? before.text[k] : solution) << k;
        const bool red = !before.fixa[k] && before.text[k] != solution;
        EXPECT_EQ(form->Text1[k].ForeColor(), red ? Vermelho : CorPreta) << k;
        EXPECT_EQ(colourOf(k), before.back[k]) << k;
    }
    EXPECT_EQ(solvedCount(), game::MaxItens);
    EXPECT_TRUE(game::Desistiu);
    EXPECT_TRUE(form->TudoResolvido);
    EXPECT_FALSE(form->Image6.Visible());
    // The rest stays: the help, the strip and its selection, the timer.
    EXPECT_TRUE(form->Label4.Visible());
    EXPECT_EQ(form->item, 2);
    EXPECT_TRUE(form->Lbt[2].FontBold());
    EXPECT_TRUE(form->Lbt[3].Visible());
    EXPECT_FALSE(form->Lbt[1].Visible());
    EXPECT_TRUE(form->Timer1.Enabled());
    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(sounds, clicks(1));
    // The label stops at the time of giving up.
    EXPECT_EQ(clockAt(Start + 500), QStringLiteral("00:01:05"));
}

TEST_F(PlayControlsTest, AfterGivingUpOnlyANewGameChangesTheBoard)
{
    solveTen();
    type(QStringLiteral("x"));
    now = Start + 42;
    clickMenu(0);
    ASSERT_TRUE(game::Desistiu);
    const GameState over = state();
    messages.clear();
    buttons.clear();

    // Every cell in use holds a letter: the help asks, reveals nothing and
    // costs nothing.
    askForHelp(MsgAnswer::OK);
    EXPECT_EQ(messages, QStringList{PerguntaSocorro});
    EXPECT_TRUE(sameState(state(), over));

    messages.clear();
    buttons.clear();
    clickMenu(1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("O jogo atual já está resolvido.") + QChar(13)
                                    + QStringLiteral("Clique em 'Novo Jogo'")});
    EXPECT_EQ(buttons, std::vector<MsgButtons>{MsgButtons::OK});
    EXPECT_TRUE(sameState(state(), over));

    // "Desistir" is gone, so the first button starts a new game: no red
    // letter, nothing solved, the clock from zero.
    now = Start + 100;
    clickMenu(0);
    ASSERT_FALSE(knownPuzzleStands());
    EXPECT_FALSE(game::Desistiu);
    EXPECT_FALSE(form->TudoResolvido);
    EXPECT_EQ(solvedCount(), 0);
    for (int k = 1; k <= game::MaxQuadrados; ++k) {
        EXPECT_EQ(form->Text1[k].ForeColor(), CorPreta) << k;
        EXPECT_FALSE(Quadrados.Fixa[k]) << k;
    }
    EXPECT_TRUE(boardShowsOpenItems(*form, 1));
    EXPECT_EQ(clockAt(Start + 103), QStringLiteral("00:00:03"));
}

TEST_F(PlayControlsTest, RestartEmptiesTheGridAndKeepsThePuzzleAndTheClock)
{
    solveTen();
    scanDirections({Up});
    // CASA's A is confirmed: the help reveals MEU's M.
    askForHelp(MsgAnswer::OK);
    ASSERT_EQ(textOf(M8), QStringLiteral("M"));
    clickNumber(3);
    type(QStringLiteral("o"));
    ASSERT_EQ(clockAt(Start + 200), QStringLiteral("00:05:20"));
    const double inicio = game::InicioJogo;
    messages.clear();
    sounds.clear();

    clickMenu(1);

    EXPECT_EQ(messages, QStringList());
    EXPECT_EQ(rightSounds() + wrongSounds(), 0);
    // The puzzle as a new game lays it, with word 1 selected.
    EXPECT_TRUE(knownPuzzleStands());
    EXPECT_TRUE(boardShowsOpenItems(*form, 1));
    EXPECT_EQ(form->Text1[0].Text(), QString());
    EXPECT_EQ(form->Text1[0].BackColor(), CorBranca);
    EXPECT_EQ(solvedCount(), 0);
    for (int i = 1; i <= game::MaxItens; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(form->Lbt[i].Visible());
        EXPECT_EQ(form->Lbt[i].FontBold(), i == 1);
        EXPECT_EQ(form->Lbt[i].ForeColor(), i == 1 ? CorBranca : CorPreta);
        EXPECT_FALSE(game::ExisteObjeto(form->ImgR, i));
    }
    EXPECT_EQ(form->item, 1);
    EXPECT_EQ(form->Focus, C1);
    EXPECT_EQ(focusedCell(), C1);
    EXPECT_EQ(form->Label1.Caption(), QStringLiteral("Dica de CASA"));
    // The clock keeps the time so far and the penalty.
    EXPECT_EQ(game::InicioJogo, inicio);
    EXPECT_TRUE(form->Timer1.Enabled());
    EXPECT_EQ(clockAt(Start + 200), QStringLiteral("00:05:20"));
    EXPECT_TRUE(form->Image6.Visible());
    EXPECT_TRUE(form->Label4.Visible());

    // "Desistir", still shown, gives up at once.
    clickMenu(0);
    EXPECT_TRUE(game::Desistiu);
    EXPECT_TRUE(knownPuzzleStands());
}

TEST_F(PlayControlsTest, TheFirstMenuButtonGivesUpStartsANewGameOrWaits)
{
    enum Outcome { GivesUp, NewGame, Nothing };
    struct Case {
        const char *what;
        bool desistir;
        bool waiting;
        Outcome outcome;
    };
    const Case cases[] = {
        {"a game under way", false, false, NewGame},
        {"a puzzle being built", false, true, Nothing},
        {"Desistir shown", true, false, GivesUp},
        // Loading a saved game over one with "Desistir" shown.
        {"Desistir shown while the panel waits", true, true, GivesUp},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        layKnownPuzzle();
        form->Image6.setVisible(c.desistir);
        form->Picespere.setVisible(c.waiting);
        now = Start + 60;
        const GameState before = state();
        sounds.clear();

        clickMenu(0);

        // A new game's selection of word 1 clicks too.
        ASSERT_FALSE(sounds.isEmpty());
        EXPECT_EQ(sounds.front(), sound(QStringLiteral("click.wav")));
        if (c.outcome != NewGame) {
            EXPECT_EQ(sounds, clicks(1));
        }
        EXPECT_EQ(messages, QStringList());
        switch (c.outcome) {
        case Nothing:
            EXPECT_TRUE(sameState(state(), before));
            EXPECT_TRUE(knownPuzzleStands());
            break;
        case GivesUp:
            EXPECT_TRUE(game::Desistiu);
            EXPECT_TRUE(form->TudoResolvido);
            EXPECT_FALSE(form->Image6.Visible());
            EXPECT_TRUE(knownPuzzleStands());
            break;
        case NewGame:
            EXPECT_FALSE(knownPuzzleStands());
            EXPECT_EQ(game::TotalItens, game::MaxItens);
            EXPECT_EQ(form->item, 1);
            EXPECT_EQ(game::InicioJogo, Start + 60);
            EXPECT_TRUE(form->Timer1.Enabled());
            break;
        }
        EXPECT_EQ(form->Picespere.Visible(), c.waiting && c.outcome != NewGame);
        form->Picespere.setVisible(false);
        game::Desistiu = false;
        form->TudoResolvido = false;
    }
}

} // namespace
} // namespace game_test
