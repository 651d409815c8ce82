// A new game (NovoJogo): the window while the puzzle is built and once it
// stands, the centring of the used cells (CentralizaJogo), word lists that
// cannot make a puzzle, and the recording of the words 8 seconds later.

#include "puzzle_fixture.h"

#include <QAbstractEventDispatcher>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace game_test {
namespace {

using game::Form1;
using game::TotalItens;

class NewGameTest : public PuzzleTest {
protected:
    // A time of day that single precision cannot hold exactly.
    static constexpr double Now = 45296.7;

    void SetUp() override
    {
        PuzzleTest::SetUp();
        platform::setClock([] { return Now; });
    }

    // Draws from a seeded source and, at the start of every attempt to
    // make a puzzle, counts it in `attempts` and moves the clock on by
    // 40 ms, about what an attempt takes.  Attempts that go on for a
    // minute of that clock, long past the time a player waits, throw: the
    // game would never have given up.
    void passTimeWithEachAttempt(double &clock, unsigned long long seed = 1)
    {
        attempts = 0;
        WatchedRandomSource &random = watchRandom(seed);
        random.onDraw = [this, &clock, previous = -1]() mutable {
            if (TotalItens == 0 && previous != 0) {
                ++attempts;
                clock += 0.04;
                if (attempts > 1500)
                    throw std::runtime_error("the game never gave up on the list");
            }
            previous = TotalItens;
        };
    }
    int attempts = 0;

    // Runs f at every yield to the event loop until the hook goes.
    struct YieldHook {
        explicit YieldHook(std::function<void()> f)
            : connection(QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                          std::move(f)))
        {
        }
        ~YieldHook() { QObject::disconnect(connection); }
        QMetaObject::Connection connection;
    };
};

// The window while the puzzle is built.
struct Building {
    QString clock, clue;
    bool help, waitingPanel, menuCover, clockRuns, recordingArmed;
    bool operator==(const Building &) const = default;
};

Building buildingState(const Form1 &form)
{
    return {form.Label2.Caption(), form.Label1.Caption(), form.Label4.Visible(), form.Picespere.Visible(),
            form.Image4.Visible(), form.Timer1.Enabled(), form.Timer4.Enabled()};
}

TEST_F(NewGameTest, ThePuzzleStandsCentredWithTheClockRunning)
{
    useShippedWordList();
    Form1 &form = loadedForm1();
    // As a game in progress leaves them.
    game::Desistiu = true;
    form.TudoResolvido = true;
    form.NoClick = false;
    form.Label2.setCaption(QStringLiteral("00:03:12"));
    form.Label1.setCaption(QStringLiteral("Uma dica"));
    form.Label4.setVisible(true);
    form.Image6.setVisible(true);
    form.Timer1.setEnabled(true);
    form.Timer4.setEnabled(true);
    form.Pic_q2.setLeft(40);

    std::vector<Building> seen;
    WatchedRandomSource &random = watchRandom(7);
    random.onDraw = [&] { seen.push_back(buildingState(form)); };

    form.NovoJogo();

    ASSERT_FALSE(seen.empty());
    const Building building{"00:00:00", "", false, true, true, false, false};
    EXPECT_EQ(std::count(seen.begin(), seen.end(), building), long(seen.size()));

    ASSERT_EQ(TotalItens, game::MaxItens);
    // Word 1 is selected.
    EXPECT_TRUE(boardShowsOpenItems(form, 1));
    EXPECT_EQ(form.item, 1);
    EXPECT_EQ(form.Focus, game::ItensJogo.Ponto[1]);
    EXPECT_EQ(form.Label1.Caption(), game::ItensJogo.Dica[1]);
    EXPECT_FALSE(form.Picespere.Visible());
    EXPECT_FALSE(form.Image4.Visible());
    EXPECT_FALSE(form.Image6.Visible());
    EXPECT_TRUE(form.Label4.Visible());
    EXPECT_EQ(form.Label2.Caption(), "00:00:00");
    EXPECT_TRUE(form.Timer1.Enabled());
    EXPECT_EQ(form.Timer1.Interval(), 300);
    EXPECT_TRUE(form.Timer4.Enabled());
    EXPECT_EQ(form.Timer4.Interval(), 8000);
    EXPECT_TRUE(form.NoClick);
    EXPECT_FALSE(form.TudoResolvido);
    EXPECT_FALSE(game::Desistiu);
    EXPECT_EQ(game::InicioJogo, double(float(Now)));
    EXPECT_TRUE(messages.isEmpty());

    // The used cells lie centred in a frame of the canvas's size.
    double t = 1e9, b = -1e9, l = 1e9, r = -1e9;
    for (int k = 1; k <= game::MaxQuadrados; ++k) {
        const platform::TextBox &cell = form.Text1[k];
        if (!cell.Visible())
            continue;
        t = std::min(t, cell.Top());
        b = std::max(b, cell.Top() + cell.Height());
        l = std::min(l, cell.Left());
        r = std::max(r, cell.Left() + cell.Width());
    }
    ASSERT_EQ(form.Pic_q2.Width(), 492);
    ASSERT_EQ(form.Pic_q2.Height(), 415);
    EXPECT_NEAR(form.Pic_q2.Left(), (492 - (r - l)) / 2 - l, 0.5);
    EXPECT_NEAR(form.Pic_q2.Top(), (415 - (b - t)) / 2 - t, 0.5);
}

TEST_F(NewGameTest, CentringUsesTheOuterCellsInUse)
{
    useShippedWordList();
    Form1 &form = loadedForm1();
    // While the last word goes on the board, leave only two cells in use:
    // row 2, column 3 and row 18, column 20, so that the bounds are left 66,
    // right 391, top 49 and bottom 356.
    const int topLeft = 2 * game::Colunas + 3 + 1;
    const int bottomRight = 18 * game::Colunas + 20 + 1;
    YieldHook hook([&] {
        if (TotalItens != game::MaxItens - 1)
            return;
        for (int k = 1; k <= game::MaxQuadrados; ++k)
            form.Text1[k].setVisible(k == topLeft || k == bottomRight);
    });

    form.NovoJogo();

    ASSERT_EQ(TotalItens, game::MaxItens);
    ASSERT_TRUE(form.Text1[topLeft].Visible());
    ASSERT_TRUE(form.Text1[bottomRight].Visible());
    // (492 - 325) / 2 - 66 = 17.5 and (415 - 307) / 2 - 49 = 5.
    EXPECT_TRUE(form.Pic_q2.Left() == 17 || form.Pic_q2.Left() == 18) << form.Pic_q2.Left();
    EXPECT_EQ(form.Pic_q2.Top(), 5);
}

TEST_F(NewGameTest, AWordListThatCannotMakeAPuzzleEndsTheGameWithAMessage)
{
    QStringList twenty;
    for (int n = 0; n < 5; ++n)
        twenty += QStringList{"CASAS", "MORADIA", "CADEIRA", "MESAS", "CAMAS", "TRAVESSEIRO", "COLCHAO",
                              "LENCOL", "COBERTOR", "COLCHA", "ARMARIO", "GAVETA", "ESTANTE", "PRATELEIRA",
                              "COMODA", "ESPELHO", "JANELA", "PORTA", "TELHADO", "TELHA"};
    QStringList noCrossings; // 26 words of five letters with no letter in common
    for (char c = 'A'; c <= 'Z'; ++c)
        noCrossings << QString(5, QLatin1Char(c));
    // 25 words that cross easily, and 40 more that no cell accepts.
    QStringList untypeable;
    const QString letters = QStringLiteral("AEORS");
    for (int n = 0; untypeable.size() < 25; ++n) {
        QString word;
        unsigned m = unsigned(n);
        for (int length = 3 + n % 5; length > 0; --length, m = m * 7 + 3)
            word += letters[qsizetype(m % unsigned(letters.size()))];
        if (!untypeable.contains(word))
            untypeable << word;
    }
    for (int n = 0; n < 40; ++n)
        untypeable << untypeable[n % 25].left(4) + QStringList{"-", " ", "=", "[", "\t"}[n % 5]
                          + untypeable[(n + 1 + n / 25) % 25];

    struct List {
        const char *name;
        QStringList words;
        bool tried; // enough words for a puzzle, tried as long as a player waits
    };
    const List lists[] = {
        {"empty", {}, false},
        {"no word of five letters", {"CASA", "MESA", "LUA", "SOL", "MAR", "RIO", "PE", "CHA", "AVE", "OVO",
                                     "ASA", "ELO", "FIO", "NO", "RUA", "VOZ", "PAZ", "LEI", "REI", "MAE",
                                     "PAI", "TIA", "TIO", "UVA", "ONDA", "BOLA", "GATO", "PATO", "RATO",
                                     "SAPO"}, false},
        {"twenty words, each five times", twenty, false},
        {"words that never cross", noCrossings, true},
        {"too few words a player can type", untypeable, false},
    };
    double now = Now;
    platform::setClock([&now] { return now; });
    double shownAt = 0;
    whileMessageShows = [&](const QString &) { shownAt = now; };
    for (const List &list : lists) {
        SCOPED_TRACE(list.name);
        useWords(list.words);
        Form1 &form = reloadedForm1();
        messages.clear();
        const double start = now;
        passTimeWithEachAttempt(now);

        EXPECT_THROW(form.NovoJogo(), ProgramEnded);

        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("\"Perguntas.tes\""))) << messages[0].toStdString();
        if (list.tried) {
            EXPECT_GE(shownAt - start, 20);
            EXPECT_LT(shownAt - start, 21);
        } else {
            EXPECT_EQ(attempts, 0) << "a list too small is refused at once";
        }
        QFile::remove(programFile(game::ArquivoPerguntas));
    }
}

// The wait for a list that can make no puzzle is counted across midnight,
// when the clock starts again from 0.
TEST_F(NewGameTest, TheWaitForAListThatMakesNoPuzzleEndsAcrossMidnightToo)
{
    QStringList noCrossings;
    for (char c = 'A'; c <= 'Z'; ++c)
        noCrossings << QString(5, QLatin1Char(c));
    useWords(noCrossings);
    Form1 &form = reloadedForm1();
    double now = 86400 - 5;
    platform::setClock([&now] { return std::fmod(now, 86400.0); });
    double shownAt = 0;
    whileMessageShows = [&](const QString &) { shownAt = now; };
    passTimeWithEachAttempt(now);
    const double start = now;

    EXPECT_THROW(form.NovoJogo(), ProgramEnded);
    EXPECT_GE(shownAt - start, 20);
    EXPECT_LT(shownAt - start, 21);
}

TEST_F(NewGameTest, ASmallListThatCanMakeAPuzzlePlaysHoweverManyAttemptsItTakes)
{
    struct List {
        const char *name;
        QStringList words;
        unsigned long long seed;
    };
    // Lists that make a puzzle in about one attempt of a hundred; with
    // these seeds only after a hundred attempts or more.
    const List lists[] = {
        {"27 words", {"RORAS", "OOOSO", "SAEA", "SRE", "OSRA", "OEA", "OOR", "SES", "EOO", "EAS", "RAAA",
                      "EAOA", "RRR", "EOAS", "OOO", "EOA", "ERS", "ARRA", "EOE", "ASEA", "ROEA", "OSAA",
                      "OEAE", "SSRO", "ASA", "EEAE", "EOR"}, 2},
        {"28 words", {"ASEOEES", "SOOAE", "AAE", "EAO", "SOEO", "ESE", "SAS", "EOA", "OSA", "RSO", "ERS",
                      "SES", "EAAR", "RAA", "RSAR", "RSAO", "EAE", "SOA", "SOOS", "ERR", "ERAS", "AEES",
                      "ESO", "SOE", "SROO", "SSE", "EASS", "REOE"}, 32},
    };
    double now = Now;
    platform::setClock([&now] { return now; });
    for (const List &list : lists) {
        SCOPED_TRACE(list.name);
        useWords(list.words);
        Form1 &form = reloadedForm1();
        messages.clear();
        passTimeWithEachAttempt(now, list.seed);

        EXPECT_NO_THROW(form.NovoJogo());

        EXPECT_TRUE(messages.isEmpty());
        ASSERT_EQ(TotalItens, game::MaxItens);
        EXPECT_TRUE(boardShowsOpenItems(form, 1));
        EXPECT_GE(attempts, 100);
        QFile::remove(programFile(game::ArquivoPerguntas));
    }
}

TEST_F(NewGameTest, AListOfRecentWordsOnlyStillMakesAPuzzle)
{
    // Words that cross easily, every one of them in a recent puzzle.
    QStringList words;
    const QString letters = QStringLiteral("AEORS");
    for (int n = 0; words.size() < 40; ++n) {
        QString word;
        unsigned m = unsigned(n);
        for (int length = 3 + n % 5; length > 0; --length, m = m * 7 + 3)
            word += letters[qsizetype(m % unsigned(letters.size()))];
        if (!words.contains(word))
            words << word;
    }
    useWords(words);
    Form1 &form = loadedForm1();
    makeRecent(words);

    // Every attempt starts on a cleared board with the bar back at 0.
    const QImage barAtZero = progressBarFor(form, 0);
    int attempts = 0;
    bool cleared = true;
    int previous = -1;
    WatchedRandomSource &random = watchRandom(3);
    random.onDraw = [&] {
        if (TotalItens == 0 && previous != 0) {
            ++attempts;
            for (int k = 1; k <= game::MaxQuadrados; ++k)
                cleared = cleared && !form.Text1[k].Visible() && !game::ExisteObjeto(form.PicSombra, k);
            cleared = cleared && form.PicUpdate.snapshot() == barAtZero;
        }
        previous = TotalItens;
    };

    form.NovoJogo();

    ASSERT_EQ(TotalItens, game::MaxItens);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_GT(attempts, 30);
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(boardShowsOpenItems(form, 1));
    for (const QString &word : placedWords())
        EXPECT_TRUE(words.contains(word)) << word.toStdString();
    EXPECT_EQ(placedWords().removeDuplicates(), 0);
}

TEST_F(NewGameTest, OnlyTheLastOfTwoQuickNewGamesIsRecorded)
{
    useShippedWordList();
    Form1 &form = loadedForm1();
    ASSERT_EQ(game::TotalJaUsadas, 0);

    seedRandom(21);
    form.NovoJogo();
    const QStringList first = placedWords();
    ASSERT_TRUE(form.Timer4.Enabled());
    seedRandom(22);
    form.NovoJogo();
    const QStringList second = placedWords();
    ASSERT_EQ(second.size(), game::MaxItens);
    ASSERT_NE(first, second);
    ASSERT_TRUE(form.Timer4.Enabled());

    form.Timer4_Timer();

    EXPECT_FALSE(form.Timer4.Enabled());
    EXPECT_EQ(game::TotalJaUsadas, game::MaxItens);
    for (int s = 1; s <= game::MaxItens; ++s)
        EXPECT_EQ(game::JaUsadas[s], second[s - 1]) << s;
    for (int s = game::MaxItens + 1; s <= game::MaxJaUsadas; ++s)
        ASSERT_EQ(game::JaUsadas[s], QString()) << s;
}

} // namespace
} // namespace game_test
