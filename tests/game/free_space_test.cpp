// The measures of room on the grid that the puzzle generator relies on:
// espaco (cells up to the border), Cabe (a word fits before the border),
// Vazios (free cells with no neighbour in use) and Percurso.

#include "puzzle_fixture.h"

#include <algorithm>
#include <vector>

namespace game_test {
namespace {

using game::Form1;

class FreeSpaceTest : public PuzzleTest {
protected:
    void SetUp() override
    {
        PuzzleTest::SetUp();
        form = &loadedForm1();
    }

    // Marks cells as in use: a cell is in use exactly while its box shows.
    void use(const std::vector<int> &cells)
    {
        for (int k : cells)
            form->Text1[k].setVisible(true);
    }

    void clearGrid()
    {
        for (int k = 1; k <= game::MaxQuadrados; ++k)
            form->Text1[k].setVisible(false);
    }

    Form1 *form = nullptr;
};

TEST_F(FreeSpaceTest, EspacoAndCabeMeasureUpToTheBorder)
{
    struct Space {
        int cell;
        const char *direction;
        int expected;
    };
    const Space spaces[] = {
        {1, "L", -1},   {26, "L", 24},  {52, "L", 24},  {27, "L", -1},  {30, "L", 2},
        {26, "R", 0},   {546, "R", 0},  {547, "R", 25}, {572, "R", 0},  {580, "R", -8}, {1, "R", 25},
        {1, "T", 0},    {26, "T", 0},   {27, "T", 0},   {53, "T", 1},   {572, "T", 20},
        {572, "D", 0},  {546, "D", 1},  {1, "D", 21},   {580, "D", 0},
        {30, "X", 0},   {30, "l", 0},   {30, "", 0},    {30, "LR", 0},
    };
    for (const Space &s : spaces) {
        SCOPED_TRACE(testing::Message() << "espaco(" << s.cell << ", " << s.direction << ")");
        EXPECT_EQ(form->espaco(int16_t(s.cell), QString::fromLatin1(s.direction)), s.expected);
    }

    struct Fit {
        const char *word;
        int cell;
        const char *direction;
        bool fits;
    };
    const Fit fits[] = {
        {"CASAS", 21, "H", true},   // ends in column 24
        {"CASAS", 22, "H", false},  // would end in column 25
        {"CASAS", 26 * 16 + 1, "V", true},  // ends in row 20
        {"CASAS", 26 * 17 + 1, "V", false}, // would end in row 21
        {"ABCDEFGHIJKLMNO", 11, "H", true},
        {"ABCDEFGHIJKLMNO", 12, "H", false},
        {"CASAS", 580, "H", false},
        {"CASAS", 580, "V", false},
        {"CASAS", 30, "X", false},
        {"CASAS", 30, "h", false},
        {"CASAS", 30, "", false},
    };
    for (const Fit &f : fits) {
        SCOPED_TRACE(testing::Message() << "Cabe(" << f.word << ", " << f.cell << ", " << f.direction << ")");
        EXPECT_EQ(form->Cabe(QString::fromLatin1(f.word), int16_t(f.cell), QString::fromLatin1(f.direction)), f.fits);
    }

    // Only the border counts: cells in use on the way do not.
    use({22, 23, 24});
    EXPECT_TRUE(form->Cabe(QStringLiteral("CASAS"), 21, QStringLiteral("H")));
    // A word's length is its number of characters, accented ones included.
    EXPECT_TRUE(form->Cabe(QStringLiteral("AÇÃOS"), 21, QStringLiteral("H")));
}

TEST_F(FreeSpaceTest, VaziosOnAnEmptyGridRunsToTheBorder)
{
    for (int k = 1; k <= game::MaxQuadrados; ++k)
        for (const char *d : {"L", "R", "T", "D"}) {
            const QString direction = QString::fromLatin1(d);
            ASSERT_EQ(form->Vazios(int16_t(k), direction), std::max<int>(0, form->espaco(int16_t(k), direction)))
                << "Vazios(" << k << ", " << d << ")";
        }
    EXPECT_EQ(form->Vazios(30, QStringLiteral("R")), 22);
    EXPECT_EQ(form->Vazios(30, QStringLiteral("X")), 0);
    EXPECT_EQ(form->Vazios(30, QString()), 0);
}

TEST_F(FreeSpaceTest, VaziosStopsAtACellInUseOrOneWithANeighbourInUse)
{
    struct Case {
        std::vector<int> inUse;
        int cell;
        const char *direction;
        int expected;
    };
    const Case cases[] = {
        // Only the cell directly above i + 2 in use (cell 30: row 1, column 3).
        {{6}, 30, "R", 1},
        // The cell directly below i + 2.
        {{58}, 30, "R", 1},
        // A cell in use in the way, its neighbours free.
        {{31 + 26 * 5}, 27 + 26 * 5, "R", 3},
        {{161}, 165, "L", 3},
        // The cell i itself may be in use: counting starts next to it.
        {{160}, 160, "T", 5},
        {{160, 186}, 160, "D", 0},
        // Up and down the side cells are those left and right.
        {{83}, 160, "T", 2},
        {{81}, 160, "T", 2},
        {{161 + 26 * 3}, 160, "D", 2},
        // Cell 52 (row 1, column 25) is the side cell of cell 53 (row 2,
        // column 0), the first cell below 27.
        {{52}, 27, "D", 0},
        // And cell 78 (row 2, column 25) that of cell 79 (row 3, column 0).
        {{78}, 53, "D", 0},
        {{78}, 79 + 26, "T", 0},
        // The run is still capped by espaco.
        {{}, 30, "L", 2},
        {{2}, 30, "L", 1},
        {{}, 53, "T", 1},
        {{}, 27 + 26 * 19, "D", 1},
        {{}, 26, "R", 0},
        {{}, 27, "L", 0},
        // In the bottom row only the cell above is looked at.
        {{}, 547, "R", 25},
        {{544}, 547, "R", 22},
    };
    for (const Case &c : cases) {
        clearGrid();
        use(c.inUse);
        SCOPED_TRACE(testing::Message() << "Vazios(" << c.cell << ", " << c.direction << ")");
        EXPECT_EQ(form->Vazios(int16_t(c.cell), QString::fromLatin1(c.direction)), c.expected);
    }
}

TEST_F(FreeSpaceTest, PercursoDescribesTheCellsAlongAPath)
{
    struct Case {
        std::vector<int> inUse;
        int cell;
        const char *direction;
        const char *tipo; // of the cells in use
        const char *expected;
    };
    const Case cases[] = {
        {{}, 28, "R", "H", "|FIM=24"},
        // A lone cell in use is listed with its offset and letter.
        {{30}, 28, "R", "H", "|2=X|FIM=24"},
        // A cell in use followed by another ends the walk before it.
        {{30, 31}, 28, "R", "H", "|FIM=1"},
        // A free cell with a cell in use beside it ends the walk...
        {{3}, 28, "R", "H", "|FIM=0"},
        {{3}, 30, "L", "V", "|FIM=0"},
        // ...except leftwards beside a cell of an across word.
        {{3}, 30, "L", "H", "|FIM=2"},
        {{}, 1, "Z", "H", "|FIM=0"},
    };
    for (const Case &c : cases) {
        clearGrid();
        use(c.inUse);
        for (int k : c.inUse) {
            game::Quadrados.Solucao[k] = QStringLiteral("X");
            game::Quadrados.Tipo[k] = QString::fromLatin1(c.tipo);
        }
        SCOPED_TRACE(testing::Message() << "Percurso(" << c.cell << ", " << c.direction << ")");
        EXPECT_EQ(form->Percurso(int16_t(c.cell), QString::fromLatin1(c.direction)), QString::fromLatin1(c.expected));
    }
}

} // namespace
} // namespace game_test
