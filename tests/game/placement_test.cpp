// Word placement (Carrega_Palavra): the cells, shadows, grid number, item
// record and progress bar that one word brings to the board.

#include "puzzle_fixture.h"

#include "services/helpers.h"

#include <QImage>

#include <vector>

namespace game_test {
namespace {

using game::Form1;
using game::ItensJogo;
using game::Quadrados;
using game::TotalItens;

constexpr int Cell30 = 30; // row 1, column 3

// Each case starts from the loaded window of PuzzleTest, with `form` pointing at it, so cells,
// shadows and number labels left by one case can only come from the words that case places.
class PlacementTest : public PuzzleTest {
protected:
    void SetUp() override
    {
        PuzzleTest::SetUp();
        form = &loadedForm1();
        // A new game starts the bar from nothing.
        services::AtualizaProgresso(form->PicUpdate, 0);
    }

    // The bar expected after n items, drawn the same way the game draws it, so a snapshot can be
    // compared pixel for pixel.
    QImage progressFor(int n) const { return progressBarFor(*form, n); }

    // Counts the visible cells over the 1-based range 1..MaxQuadrados; a word that went on the
    // board adds one per letter.
    int shownCells() const
    {
        int n = 0;
        for (int k = 1; k <= game::MaxQuadrados; ++k)
            n += form->Text1[k].Visible();
        return n;
    }

    // Counts the cells that have a shadow control, as reported by ExisteObjeto, rather than
    // checking the visibility of a control that may not exist.
    int shadows() const
    {
        int n = 0;
        for (int k = 1; k <= game::MaxQuadrados; ++k)
            n += game::ExisteObjeto(form->PicSombra, k);
        return n;
    }

    // Two-letter across words in ten rows from firstRow, in columns 10, 13
    // and 16: away from the cells the cases look at.
    void placeFillers(int count, int firstRow = 10)
    {
        for (int i = 0; i < count; ++i) {
            // Cells are numbered row * 26 + column + 1; for example, i = 0 from row 10 gives cell
            // 271, and i = 12 gives row 12, column 13, cell 326.
            const int row = firstRow + i % 10;
            const int column = 3 * (i / 10) + 10;
            // Each filler takes two cells, and the three columns are three apart, so fillers in
            // one row never touch and each adds exactly two cells and two shadows.
            form->Carrega_Palavra(QStringLiteral("ZZ"), int16_t(row * 26 + column + 1), QStringLiteral("H"),
                                  QStringLiteral("enchimento"));
        }
    }

    Form1 *form = nullptr;
};

TEST_F(PlacementTest, AnAcrossWordFillsItsCellsWithShadowsNumberAndProgress)
{
    // Taken before the word is placed, so the bar can be shown to have moved from 0 to one item.
    const QImage before = form->PicUpdate.snapshot();

    form->Carrega_Palavra(QStringLiteral("CASAS"), Cell30, QStringLiteral("H"), QStringLiteral("Moradias"));

    for (int i = 0; i < 5; ++i) {
        const int k = Cell30 + i;
        SCOPED_TRACE(k);
        EXPECT_EQ(Quadrados.Solucao[k], QStringLiteral("CASAS").mid(i, 1));
        EXPECT_EQ(Quadrados.Itens[k], "1");
        EXPECT_EQ(Quadrados.Tipo[k], "H");
        EXPECT_FALSE(Quadrados.Fixa[k]);
        EXPECT_TRUE(form->Text1[k].Visible());
        EXPECT_EQ(form->Text1[k].Text(), QString());
        EXPECT_EQ(form->Text1[k].BackColor(), game::CorBranca);
        ASSERT_TRUE(game::ExisteObjeto(form->PicSombra, k));
        EXPECT_TRUE(form->PicSombra[k].Visible());
        // Each shadow sits 2 pixels right of and below its cell, in the shadow colour and 19
        // pixels wide.
        EXPECT_EQ(form->PicSombra[k].Left(), form->Text1[k].Left() + 2);
        EXPECT_EQ(form->PicSombra[k].Top(), form->Text1[k].Top() + 2);
        EXPECT_EQ(form->PicSombra[k].BackColor(), game::CorSombra);
        EXPECT_EQ(form->PicSombra[k].Width(), 19);
    }
    EXPECT_EQ(shownCells(), 5);
    EXPECT_EQ(shadows(), 5);

    EXPECT_EQ(TotalItens, 1);
    EXPECT_EQ(ItensJogo.Palavra[1], "CASAS");
    EXPECT_EQ(ItensJogo.Sentido[1], "H");
    EXPECT_EQ(ItensJogo.Ponto[1], Cell30);
    EXPECT_EQ(ItensJogo.Dica[1], "Moradias");

    const platform::Label &number = form->LB[1];
    EXPECT_TRUE(number.Visible());
    EXPECT_EQ(number.Caption(), "1");
    EXPECT_GT(number.Width(), 0);
    // An across word's number ends where its first cell begins and shares that cell's top.
    EXPECT_EQ(number.Left() + number.Width(), form->Text1[Cell30].Left());
    EXPECT_EQ(number.Top(), form->Text1[Cell30].Top());
    // Only the label of the new item shows; every other grid number stays hidden.
    for (int n = 2; n <= game::MaxItens; ++n)
        EXPECT_FALSE(form->LB[n].Visible()) << n;

    const QImage after = form->PicUpdate.snapshot();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, progressFor(1));

    EXPECT_TRUE(boardShowsOpenItems(*form));
}

TEST_F(PlacementTest, ADownWordThroughAnAcrossWordMakesACrossing)
{
    // Two fillers go first, so the across word becomes item 3 and the crossing cell must list
    // "3,12" rather than "1,...".
    placeFillers(2);
    // Item 3 across from cell 30: its third letter lies on cell 32.
    form->Carrega_Palavra(QStringLiteral("CASAS"), Cell30, QStringLiteral("H"), QStringLiteral("Moradias"));
    placeFillers(8, 13);
    ASSERT_EQ(TotalItens, 11);
    // Kept so the test can show that the crossing reuses the shadow already under cell 32 and does
    // not make a second one.
    const QWidget *shadow32 = form->PicSombra[32].widget();

    // Item 12 down from cell 6, through cell 32 with a letter of its own.
    form->Carrega_Palavra(QStringLiteral("AMAR"), 6, QStringLiteral("V"), QStringLiteral("Querer bem"));

    EXPECT_EQ(TotalItens, 12);
    // Cell 6 is row 0, column 5, so the down word runs through cells 6, 32, 58 and 84. Its second
    // letter M replaces the S of CASAS in the shared cell, whose type becomes M.
    EXPECT_EQ(Quadrados.Itens[32], "3,12");
    EXPECT_EQ(Quadrados.Tipo[32], "M");
    EXPECT_EQ(Quadrados.Solucao[32], "M");
    EXPECT_EQ(form->PicSombra[32].widget(), shadow32);
    for (int k : {6, 58, 84}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Quadrados.Itens[k], "12");
        EXPECT_EQ(Quadrados.Tipo[k], "V");
        EXPECT_TRUE(game::ExisteObjeto(form->PicSombra, k));
    }
    EXPECT_EQ(Quadrados.Itens[31], "3");
    EXPECT_EQ(Quadrados.Itens[33], "3");
    // Ten fillers of two cells, the five across cells, and only three new shadows for the down
    // word, since cell 32 already had one: 20 + 5 + 3 = 28.
    EXPECT_EQ(shadows(), 2 * 10 + 5 + 3);

    // A down word's number stands on its first cell, 5 pixels in.
    const platform::Label &number = form->LB[12];
    EXPECT_TRUE(number.Visible());
    EXPECT_EQ(number.Caption(), "12");
    EXPECT_EQ(number.Top() + number.Height(), form->Text1[6].Top());
    EXPECT_EQ(number.Left(), form->Text1[6].Left() + 5);
    EXPECT_EQ(ItensJogo.Sentido[12], "V");
    EXPECT_EQ(ItensJogo.Ponto[12], 6);
}

TEST_F(PlacementTest, ACellOfASolvedItemStaysConfirmedWhicheverComesFirst)
{
    // "CASA" across from cell 30 and "MAR" down from cell 5 share cell 31.
    const std::vector<int> across = {30, 31, 32, 33};
    for (bool solvedFirst : {true, false}) {
        SCOPED_TRACE(solvedFirst ? "solved across word first" : "open down word first");
        // The board is cleared and the item count is set to 0 here as well, so both orders start
        // with the same item numbers.
        form->wzera();
        TotalItens = 0;
        if (solvedFirst) {
            form->Carrega_Palavra(QStringLiteral("CASA"), 30, QStringLiteral("H"), QString(), QStringLiteral("S"));
            form->Carrega_Palavra(QStringLiteral("MAR"), 5, QStringLiteral("V"), QString());
        } else {
            form->Carrega_Palavra(QStringLiteral("MAR"), 5, QStringLiteral("V"), QString());
            form->Carrega_Palavra(QStringLiteral("CASA"), 30, QStringLiteral("H"), QString(), QStringLiteral("S"));
        }
        // All four across cells, including the shared cell 31, stay fixed and show the solution,
        // whichever word was placed last.
        for (int k : across) {
            SCOPED_TRACE(k);
            EXPECT_TRUE(Quadrados.Fixa[k]);
            EXPECT_EQ(form->Text1[k].BackColor(), game::CorConfirmada);
            EXPECT_EQ(form->Text1[k].Text(), Quadrados.Solucao[k]);
        }
        // Both words have A in the shared cell, so its shown text fits either word.
        EXPECT_EQ(form->Text1[31].Text(), "A");
        EXPECT_EQ(Quadrados.Tipo[31], "M");
        // Only the down word's cells outside the crossing stay open and blank.
        for (int k : {5, 57}) {
            SCOPED_TRACE(k);
            EXPECT_FALSE(Quadrados.Fixa[k]);
            EXPECT_EQ(form->Text1[k].BackColor(), game::CorBranca);
            EXPECT_EQ(form->Text1[k].Text(), QString());
        }
        // Placing a word as solved fixes its cells but leaves the item's solved flag false in both
        // orders.
        EXPECT_FALSE(ItensJogo.ItemResolvido[1]);
        EXPECT_FALSE(ItensJogo.ItemResolvido[2]);
    }
}

TEST_F(PlacementTest, OnlyACapitalSPlacesAWordSolved)
{
    struct Case {
        QString resolvido;
        bool solved;
    };
    // Only the exact string "S" counts; any other case, length, padding or letter places the word
    // open.
    const Case cases[] = {
        {"S", true}, {"s", false}, {"Sim", false}, {"SS", false}, {" S", false}, {"N", false}, {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resolvido.toStdString());
        form->wzera();
        TotalItens = 0;
        form->Carrega_Palavra(QStringLiteral("LUA"), Cell30, QStringLiteral("H"), QString(), c.resolvido);
        for (int k = Cell30; k < Cell30 + 3; ++k) {
            EXPECT_EQ(Quadrados.Fixa[k], c.solved) << k;
            EXPECT_EQ(form->Text1[k].Text(), c.solved ? Quadrados.Solucao[k] : QString()) << k;
            EXPECT_EQ(form->Text1[k].BackColor(), c.solved ? game::CorConfirmada : game::CorBranca) << k;
        }
    }
}

TEST_F(PlacementTest, AnEmptyWordOrAnUnknownDirectionMakesAnItemWithoutCells)
{
    struct Case {
        QString word, sentido, storedSentido;
        bool labelBesideCell30;
    };
    const Case cases[] = {
        {"", "H", "H", true},
        {"", "V", "V", true},
        {"CASA", "X", "X", false},
        {"CASA", "h", "h", false},
        {"CASA", "HV", "H", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.word + "/" + c.sentido).toStdString());
        form->wzera();
        TotalItens = 0;
        services::AtualizaProgresso(form->PicUpdate, 0);
        // A known spot for label 1, so the test can see whether placing the item moved it.
        form->LB[1].setLeft(100);
        form->LB[1].setTop(200);

        form->Carrega_Palavra(c.word, Cell30, c.sentido, QStringLiteral("Dica"));

        EXPECT_EQ(shownCells(), 0);
        EXPECT_EQ(shadows(), 0);
        EXPECT_EQ(TotalItens, 1);
        EXPECT_EQ(ItensJogo.Palavra[1], c.word);
        EXPECT_EQ(ItensJogo.Sentido[1], c.storedSentido);
        EXPECT_EQ(ItensJogo.Ponto[1], Cell30);
        EXPECT_EQ(ItensJogo.Dica[1], "Dica");
        const platform::Label &number = form->LB[1];
        EXPECT_TRUE(number.Visible());
        EXPECT_EQ(number.Caption(), "1");
        // For an unknown direction, the label shows with its number but keeps the spot it had
        // before.
        if (!c.labelBesideCell30) {
            EXPECT_EQ(number.Left(), 100);
            EXPECT_EQ(number.Top(), 200);
        } else if (c.sentido == "H") {
            // An empty word still puts its number where its first cell would be, beside the cell
            // for H and above it for V.
            EXPECT_EQ(number.Left() + number.Width(), form->Text1[Cell30].Left());
        } else {
            EXPECT_EQ(number.Top() + number.Height(), form->Text1[Cell30].Top());
        }
        // Even an item without cells counts on the progress bar.
        EXPECT_EQ(form->PicUpdate.snapshot(), progressFor(1));
    }
}

TEST_F(PlacementTest, WithTwentySixItemsAFurtherWordChangesNothing)
{
    // The 26 fillers fill rows 10 to 19 in columns 10, 13 and 16, away from Cell30, so any change
    // at Cell30 would show that the extra word got through.
    placeFillers(game::MaxItens);
    ASSERT_EQ(TotalItens, game::MaxItens);
    // A full copy of the cell table, taken so every column can be compared after the refused word.
    const game::TabelaQuadrados cells = Quadrados;
    const QImage progress = form->PicUpdate.snapshot();
    const int shown = shownCells();

    form->Carrega_Palavra(QStringLiteral("CASAS"), Cell30, QStringLiteral("H"), QStringLiteral("Moradias"),
                          QStringLiteral("S"));

    EXPECT_EQ(TotalItens, game::MaxItens);
    EXPECT_EQ(shownCells(), shown);
    EXPECT_EQ(shadows(), shown);
    // The refused word leaves its first cell hidden, even though it was passed as solved.
    EXPECT_FALSE(form->Text1[Cell30].Visible());
    EXPECT_EQ(Quadrados.Itens, cells.Itens);
    EXPECT_EQ(Quadrados.Tipo, cells.Tipo);
    EXPECT_EQ(Quadrados.Solucao, cells.Solucao);
    EXPECT_EQ(Quadrados.Fixa, cells.Fixa);
    // The last item is still the final filler; the extra word did not overwrite it.
    EXPECT_EQ(ItensJogo.Palavra[game::MaxItens], "ZZ");
    EXPECT_EQ(form->PicUpdate.snapshot(), progress);
    EXPECT_EQ(progress, progressFor(game::MaxItens));
    EXPECT_TRUE(boardShowsOpenItems(*form));
}

TEST_F(PlacementTest, AWordThatWouldLeaveTheGridIsRefused)
{
    struct Case {
        int ponto;
        const char *sentido;
        bool placed;
    };
    // The grid has 26 columns and 572 cells, which is 22 rows, so a five-letter word must end in
    // the same row or no lower than row 21.
    const Case cases[] = {
        {22, "H", true},             // columns 21 to 25
        {23, "H", false},            // would run on into the next row
        {26, "H", false},            // from column 25
        {568, "H", true},            // bottom row, columns 21 to 25
        {569, "H", false},           // past cell 572
        {26 * 17 + 1, "V", true},    // rows 17 to 21
        {26 * 18 + 1, "V", false},   // past the bottom row
        {572, "V", false},
        {0, "H", false},
        {-3, "V", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ponto << " " << c.sentido);
        form->wzera();
        TotalItens = 0;
        services::AtualizaProgresso(form->PicUpdate, 0);
        // Taken after the bar is reset, so a refused word must leave it exactly at 0.
        const QImage progress = form->PicUpdate.snapshot();
        const game::TabelaQuadrados cells = Quadrados;
        const QString firstWord = ItensJogo.Palavra[1];

        form->Carrega_Palavra(QStringLiteral("CASAS"), int16_t(c.ponto), QString::fromLatin1(c.sentido),
                              QStringLiteral("Moradias"));

        // A placed word is checked only for its count and cells; the remaining checks show that a
        // refused word changes nothing at all.
        if (c.placed) {
            EXPECT_EQ(TotalItens, 1);
            EXPECT_EQ(shownCells(), 5);
            EXPECT_TRUE(boardShowsOpenItems(*form));
            continue;
        }
        EXPECT_EQ(TotalItens, 0);
        EXPECT_EQ(shownCells(), 0);
        EXPECT_EQ(shadows(), 0);
        EXPECT_FALSE(form->LB[1].Visible());
        EXPECT_EQ(ItensJogo.Palavra[1], firstWord);
        EXPECT_EQ(Quadrados.Itens, cells.Itens);
        EXPECT_EQ(Quadrados.Solucao, cells.Solucao);
        EXPECT_EQ(form->PicUpdate.snapshot(), progress);
    }
}

} // namespace
} // namespace game_test
