// The puzzle generator (CarregaPalavras, encaixadoidao, jafoi), checked by
// the properties of the puzzles it builds over many seeds, from the shipped
// word list and from small made-up ones, and by a few scripted draws.

#include "puzzle_fixture.h"

#include <QSet>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

namespace game_test {
namespace {

using game::Colunas;
using game::columnOf;
using game::Form1;
using game::ItensJogo;
using game::rowOf;
using game::TotalItens;

struct Item {
    QString word;
    QString sentido;
    int ponto;
    std::vector<int> cells;
};

std::vector<Item> puzzleItems()
{
    std::vector<Item> items;
    for (int n = 1; n <= TotalItens; ++n)
        items.push_back({ItensJogo.Palavra[n], ItensJogo.Sentido[n], ItensJogo.Ponto[n],
                         cellsOf(ItensJogo.Palavra[n], ItensJogo.Ponto[n], ItensJogo.Sentido[n])});
    return items;
}

bool across(const Item &item) { return item.sentido == QLatin1String("H"); }

// Whether the across item a crosses the down item d at d's letter j with
// the first letter of a that matches it.
bool crossesAtFirstMatch(const Item &a, const Item &d, int j)
{
    if (!across(a) || across(d) || j > d.word.size())
        return false;
    const int cell = d.ponto + Colunas * (j - 1);
    const int m = int(a.word.indexOf(d.word[j - 1])) + 1;
    return m >= 1 && a.ponto == cell - (m - 1) && rowOf(a.ponto) == rowOf(cell);
}

// The number of leading items that the seed step and the phases that hang
// words on a down seed may have placed; every later item came from the
// search.  A search item that happens to look like a phase item is counted
// with the phases.
size_t seedAndPhaseItems(const std::vector<Item> &items)
{
    size_t n = 1;
    if (items.empty() || across(items[0]))
        return items.size() ? 1 : 0;

    // Across words through letters j of d, j ascending and never the last
    // but one; returns the last j.
    auto acrossThrough = [&](const Item &d, int firstJ) {
        const int L = int(d.word.size());
        int last = 0;
        while (n < items.size() && last < L) {
            int found = 0;
            for (int j = std::max(last + 1, firstJ); j <= L && !found; ++j)
                if (j != L - 1 && crossesAtFirstMatch(items[n], d, j))
                    found = j;
            if (!found)
                break;
            last = found;
            ++n;
        }
        return last;
    };

    const Item seed = items[0];
    if (acrossThrough(seed, 1) != seed.word.size() || n >= items.size())
        return n;
    // One down word hanging from the last across word, not from the
    // letter it shares with the seed.
    const Item a = items[n - 1];
    const Item &b = items[n];
    const int x = int(a.word.indexOf(seed.word.back())) + 1;
    const int k = b.ponto - a.ponto + 1;
    if (!across(b) && rowOf(b.ponto) == rowOf(a.ponto) && k >= 1 && k <= a.word.size() && k != x
        && k <= b.word.size() && b.word.size() > 5 && b.word[0] == a.word[k - 1]) {
        ++n;
        acrossThrough(b, 3);
    }
    return n;
}

// The rules every generated puzzle keeps, complete or not.
testing::AssertionResult keepsTheGeneratorsRules(const QSet<QString> &recent)
{
    const std::vector<Item> items = puzzleItems();
    if (items.empty())
        return testing::AssertionFailure() << "no seed word";
    const Item &seed = items[0];
    if (seed.word.size() < 5)
        return testing::AssertionFailure() << "seed " << seed.word.toStdString() << " is short";

    // The seed's place.
    const int r = rowOf(seed.ponto), c = columnOf(seed.ponto);
    if (across(seed) ? (r > 7 || c < 3 || c > 24) : (seed.ponto < 10 || seed.ponto > 99 || c < 4 || c > 22))
        return testing::AssertionFailure() << "seed at " << seed.ponto << " " << seed.sentido.toStdString();

    // Inside the grid, clear of column 25 and row 21.
    for (const Item &item : items) {
        const int first = item.cells.front(), last = item.cells.back();
        const bool inside = first >= 1 && last <= game::MaxQuadrados
                            && (across(item) ? rowOf(first) == rowOf(last) && columnOf(last) <= 24
                                             : rowOf(last) <= 20 && columnOf(first) <= 24);
        if (!inside)
            return testing::AssertionFailure() << item.word.toStdString() << " at " << item.ponto << " "
                                               << item.sentido.toStdString() << " leaves the area";
    }

    // One letter per cell: a shared cell is a crossing of equal letters.
    struct Use {
        int item;
        QChar letter;
    };
    std::vector<std::vector<Use>> grid(game::MaxQuadrados + 1);
    for (int n = 0; n < int(items.size()); ++n)
        for (int i = 0; i < int(items[n].cells.size()); ++i)
            grid[items[n].cells[i]].push_back({n, items[n].word[i]});
    for (int k = 1; k <= game::MaxQuadrados; ++k) {
        const std::vector<Use> &uses = grid[k];
        if (uses.size() > 2 || (uses.size() == 2 && (across(items[uses[0].item]) == across(items[uses[1].item])
                                                     || uses[0].letter != uses[1].letter)))
            return testing::AssertionFailure() << "cell " << k << " is shared wrongly";
    }

    // No repeats; no recent word but the seed.
    QSet<QString> seen;
    for (int n = 0; n < int(items.size()); ++n) {
        if (seen.contains(items[n].word))
            return testing::AssertionFailure() << items[n].word.toStdString() << " placed twice";
        seen.insert(items[n].word);
        if (n > 0 && recent.contains(items[n].word))
            return testing::AssertionFailure() << "recent word " << items[n].word.toStdString() << " placed";
    }

    // Each search word crossed exactly one cell in use when it was placed,
    // with a free margin around it.
    std::vector<bool> inUse(game::MaxQuadrados + 1, false);
    auto used = [&](int k) { return k >= 1 && k <= game::MaxQuadrados && inUse[k]; };
    // Free, with no cell in use beside it across the word's direction.
    auto clear = [&](int k, bool isAcross) {
        if (used(k))
            return false;
        if (isAcross)
            return !used(k - Colunas) && !used(k + Colunas);
        return (columnOf(k) == 0 || !used(k - 1)) && (columnOf(k) == Colunas - 1 || !used(k + 1));
    };
    const size_t fromPhases = seedAndPhaseItems(items);
    for (size_t n = 0; n < items.size(); ++n) {
        const Item &item = items[n];
        if (n >= fromPhases) {
            const bool a = across(item);
            const int step = a ? 1 : Colunas;
            const int before = item.cells.front() - step, after = item.cells.back() + step;
            const bool margins = a ? columnOf(item.ponto) >= 2 && rowOf(after) == rowOf(item.ponto)
                                   : rowOf(item.ponto) >= 2 && after <= game::MaxQuadrados;
            int crossings = 0;
            bool ok = margins && clear(before, a) && clear(after, a);
            for (int k : item.cells) {
                if (used(k))
                    ++crossings;
                else
                    ok = ok && clear(k, a);
            }
            if (!ok || crossings != 1)
                return testing::AssertionFailure() << "search item " << n + 1 << " " << item.word.toStdString()
                                                   << " at " << item.ponto << " " << item.sentido.toStdString()
                                                   << " does not stand alone on one crossing";
        }
        for (int k : item.cells)
            inUse[k] = true;
    }
    return testing::AssertionSuccess();
}

class GeneratorTest : public PuzzleTest {
protected:
    // One run of the generator on a cleared board, as a new game starts it.
    void generate(Form1 &form, unsigned long long seed)
    {
        seedRandom(seed);
        form.wzera();
        TotalItens = 0;
        form.CarregaPalavras();
    }

    // Runs the generator for each seed and checks every puzzle; returns how
    // many came out complete and how many had a recent word as seed.
    struct Tally {
        int complete = 0;
        int recentSeeds = 0;
    };
    Tally generateMany(Form1 &form, unsigned long long firstSeed, int runs)
    {
        QSet<QString> recent;
        for (int s = 0; s <= game::TotalJaUsadas; ++s)
            if (!game::JaUsadas[s].isEmpty())
                recent.insert(game::JaUsadas[s]);
        Tally tally;
        for (unsigned long long seed = firstSeed; seed < firstSeed + runs; ++seed) {
            generate(form, seed);
            EXPECT_TRUE(keepsTheGeneratorsRules(recent)) << "seed " << seed;
            EXPECT_TRUE(boardShowsOpenItems(form)) << "seed " << seed;
            if (HasFailure())
                break;
            tally.complete += TotalItens == game::MaxItens;
            tally.recentSeeds += recent.contains(ItensJogo.Palavra[1]);
        }
        return tally;
    }
};

TEST_F(GeneratorTest, PuzzlesFromTheShippedListKeepTheirRules)
{
    useShippedWordList();
    Form1 &form = loadedForm1();
    form.item = 5;
    form.Focus = 40;

    const Tally tally = generateMany(form, 1, 200);

    EXPECT_GT(tally.complete, 0);
    EXPECT_EQ(form.item, 0);
    EXPECT_EQ(form.Focus, 0);
}

TEST_F(GeneratorTest, PuzzlesAvoidRecentWordsExceptInTheSeed)
{
    useShippedWordList();
    Form1 &form = loadedForm1();
    // Every fifth word of the list was in a recent puzzle, one of them in
    // slot 0, which the game never writes but reads.
    QStringList recent;
    for (int n = 1; n <= game::TotalPerguntas && recent.size() < game::MaxJaUsadas; n += 5)
        recent << game::Perguntas.Palavra[n];
    makeRecent(recent);
    game::JaUsadas[0] = game::Perguntas.Palavra[2];

    const Tally tally = generateMany(form, 1001, 150);

    EXPECT_GT(tally.complete, 0);
    // The seed is drawn without looking at the recent words.
    EXPECT_GT(tally.recentSeeds, 0);
}

// Distinct made-up words of the given lengths over a few letters.
QStringList madeUpWords(int count, int minLength, int maxLength, const QString &letters, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(minLength, maxLength);
    std::uniform_int_distribution<int> letter(0, int(letters.size()) - 1);
    QStringList words;
    while (words.size() < count) {
        QString word;
        for (int n = length(random); n > 0; --n)
            word += letters[letter(random)];
        if (!words.contains(word))
            words << word;
    }
    return words;
}

TEST_F(GeneratorTest, PuzzlesFromSmallMadeUpListsKeepTheirRules)
{
    struct List {
        const char *name;
        QStringList words;
        bool completes;
    };
    // Case and accents make different letters; every word stands twice.
    QStringList mixed = madeUpWords(120, 2, 8, QStringLiteral("AEORSaÁÇ"), 7);
    mixed += mixed;
    const List lists[] = {
        {"short words, mixed case and accents, each twice", mixed, true},
        // Words of 9 to 15 letters press on the borders; they seldom make a
        // whole puzzle, but every run still keeps the rules.
        {"long words", madeUpWords(80, 9, 15, QStringLiteral("AEIORST"), 11), false},
    };
    for (const List &list : lists) {
        SCOPED_TRACE(list.name);
        useWords(list.words);
        Form1 &form = reloadedForm1();
        ASSERT_EQ(game::TotalPerguntas, list.words.size());
        makeRecent(list.words.mid(0, 15));

        const Tally tally = generateMany(form, 5001, 60);

        if (list.completes) {
            EXPECT_GT(tally.complete, 0);
        }
        if (HasFailure())
            return;
    }
}

TEST_F(GeneratorTest, JafoiLooksAtTheRecentSlotsUpToTheirCountAndAtThePlacedItems)
{
    Form1 &form = loadedForm1();
    game::JaUsadas[0] = QStringLiteral("ZERO");
    game::JaUsadas[1] = QStringLiteral("UM");
    game::JaUsadas[6] = QStringLiteral("SEIS");
    game::JaUsadas[520] = QStringLiteral("ULTIMA");
    ItensJogo.Palavra[1] = QStringLiteral("CASA");
    ItensJogo.Palavra[2] = QStringLiteral("CAFÉ");
    ItensJogo.Palavra[3] = QStringLiteral("ANTIGA");

    struct Case {
        int totalJaUsadas;
        int totalItens;
        QString word;
        bool found;
        int totalAfter;
    };
    const Case cases[] = {
        {600, 0, "ULTIMA", true, 520},
        {600, 0, "ZERO", true, 520},
        {0, 0, "ZERO", true, 0},
        {0, 0, "UM", false, 0},
        {5, 0, "UM", true, 5},
        {5, 0, "SEIS", false, 5},   // beyond the count
        {520, 0, "ULTIMA", true, 520},
        {0, 2, "CASA", true, 0},
        {0, 2, "CAFÉ", true, 0},
        {0, 2, "ANTIGA", false, 0}, // not placed in this puzzle
        {0, 2, "casa", false, 0},   // exact comparison
        {0, 2, "CAFE", false, 0},
        {600, 2, "NOVA", false, 520},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.word.toStdString() << " with " << c.totalJaUsadas << " recent and "
                                        << c.totalItens << " placed");
        game::TotalJaUsadas = int16_t(c.totalJaUsadas);
        TotalItens = int16_t(c.totalItens);
        EXPECT_EQ(form.jafoi(c.word), c.found);
        EXPECT_EQ(game::TotalJaUsadas, c.totalAfter);
    }
}

// Draws given in advance; a draw beyond them fails the test.
class ScriptedRandomSource : public platform::RandomSource {
public:
    explicit ScriptedRandomSource(std::deque<double> draws) : draws_(std::move(draws)) {}
    void reseed(double) override {}
    double next() override
    {
        if (draws_.empty()) {
            ADD_FAILURE() << "unexpected draw";
            return 0;
        }
        const double value = draws_.front();
        draws_.pop_front();
        return value;
    }
    bool finished() const { return draws_.empty(); }

private:
    std::deque<double> draws_;
};

TEST_F(GeneratorTest, TheSearchHangsAWordOnTheFirstMatchingLetterOfAFreeCell)
{
    Form1 &form = loadedForm1();
    const QStringList list = {"XABCXDEFGHIJKL", "QXQ", "QZQ", "XYZ"};
    for (int n = 0; n < list.size(); ++n)
        game::Perguntas.Palavra[n + 1] = list[n];
    game::TotalPerguntas = int32_t(list.size());
    auto draw = [&](int index) { return (index - 0.5) / list.size(); };
    const double ascending = 0.0;  // the scan runs from cell 1
    const double descending = 0.99;

    // "XYZ" across on cells 271 to 273 (row 10, columns 10 to 12): 9 free
    // cells above each letter and 11 below.
    struct Case {
        const char *name;
        std::deque<double> draws; // the scan order, then one word per cell
        QString placed;           // empty: nothing is placed
        int ponto;
    };
    const Case cases[] = {
        // The first X of "XABCXDEFGHIJKL" leaves 13 letters below row 10;
        // its second X would fit but is not tried.  Y has no word; Z takes
        // "QZQ" from the row above.
        {"first match only", {ascending, draw(1), draw(2), draw(3)}, "QZQ", 273 - Colunas},
        {"scan from the last cell", {descending, draw(2), draw(1), draw(2)}, "QXQ", 271 - Colunas},
        // A word already in the puzzle is refused even where it fits.
        {"no fit", {ascending, draw(1), draw(4), draw(4)}, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form.wzera();
        TotalItens = 0;
        form.Carrega_Palavra(QStringLiteral("XYZ"), 271, QStringLiteral("H"), QString());
        auto source = std::make_unique<ScriptedRandomSource>(c.draws);
        ScriptedRandomSource &script = *source;
        platform::setRandomSource(std::move(source));

        const bool placed = form.encaixadoidao(1);

        EXPECT_TRUE(script.finished());
        EXPECT_EQ(placed, !c.placed.isEmpty());
        EXPECT_EQ(TotalItens, placed ? 2 : 1);
        if (placed) {
            EXPECT_EQ(ItensJogo.Palavra[2], c.placed);
            EXPECT_EQ(ItensJogo.Sentido[2], "V");
            EXPECT_EQ(ItensJogo.Ponto[2], c.ponto);
        }
        EXPECT_TRUE(boardShowsOpenItems(form));
    }
}

TEST_F(GeneratorTest, TheSearchWithTwentySixItemsDrawsNothing)
{
    useShippedWordList();
    Form1 &form = loadedForm1();
    generate(form, 3);
    for (unsigned long long seed = 4; TotalItens < game::MaxItens && seed < 40; ++seed)
        generate(form, seed);
    ASSERT_EQ(TotalItens, game::MaxItens);
    const QStringList words = placedWords();
    WatchedRandomSource &random = watchRandom(1);

    EXPECT_FALSE(form.encaixadoidao(10));

    EXPECT_EQ(random.draws, 0);
    EXPECT_EQ(TotalItens, game::MaxItens);
    EXPECT_EQ(placedWords(), words);
    EXPECT_TRUE(boardShowsOpenItems(form));
}

} // namespace
} // namespace game_test
