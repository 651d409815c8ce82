#pragma once
// Set-up of the tests that build puzzles: a fixed clock, a seeded source of
// chance, word lists (the shipped one or made-up ones) and a check of the
// board that word placement leaves for the items of the puzzle.

#include "game_fixture.h"

#include "services/helpers.h"

#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace game_test {

// A seeded source of chance that counts its draws and, when asked, runs a
// check before each draw (chance is drawn all through the generator, so the
// check sees the window while a puzzle is being built).
class WatchedRandomSource : public platform::RandomSource {
public:
    explicit WatchedRandomSource(unsigned long long seed) : inner_(platform::makeSeededRandomSource(seed)) {}

    void reseed(double seed) override { inner_->reseed(seed); }
    double next() override
    {
        ++draws;
        if (onDraw)
            onDraw();
        return inner_->next();
    }

    long draws = 0;
    std::function<void()> onDraw;

private:
    std::unique_ptr<platform::RandomSource> inner_;
};

// Installs a watched source and returns it; it lives until the next
// setRandomSource.
inline WatchedRandomSource &watchRandom(unsigned long long seed)
{
    auto source = std::make_unique<WatchedRandomSource>(seed);
    WatchedRandomSource &watched = *source;
    platform::setRandomSource(std::move(source));
    return watched;
}

// The cells of a word placed from its first cell in a direction.
inline std::vector<int> cellsOf(const QString &word, int first, const QString &sentido)
{
    const int step = sentido == QLatin1String("H") ? 1 : game::Colunas;
    std::vector<int> cells;
    for (int i = 0; i < word.size(); ++i)
        cells.push_back(first + step * i);
    return cells;
}

// The words of items 1 to TotalItens.
inline QStringList placedWords()
{
    QStringList words;
    for (int n = 1; n <= game::TotalItens; ++n)
        words << game::ItensJogo.Palavra[n];
    return words;
}

// Whether the board shows items 1 to TotalItens, all open, as word
// placement lays them: exactly their cells shown, empty and white (light
// yellow for the selected item), each with its letter, item numbers and
// kind, and with its shadow; no shadow elsewhere; the grid numbers of the
// items shown beside their first cells and the others hidden.
inline ::testing::AssertionResult boardShowsOpenItems(const game::Form1 &form, int selected = 0)
{
    using game::ItensJogo;
    using game::Quadrados;
    std::vector<QStringList> numbers(game::MaxQuadrados + 1);
    std::vector<QString> letter(game::MaxQuadrados + 1);
    std::vector<QString> tipo(game::MaxQuadrados + 1);
    std::vector<bool> inSelected(game::MaxQuadrados + 1, false);
    for (int n = 1; n <= game::TotalItens; ++n) {
        const QString &sentido = ItensJogo.Sentido[n];
        if (sentido != QLatin1String("H") && sentido != QLatin1String("V"))
            return ::testing::AssertionFailure() << "item " << n << " runs " << sentido.toStdString();
        const QString &word = ItensJogo.Palavra[n];
        const std::vector<int> cells = cellsOf(word, ItensJogo.Ponto[n], sentido);
        for (int i = 0; i < int(cells.size()); ++i) {
            const int k = cells[i];
            if (k < 1 || k > game::MaxQuadrados)
                return ::testing::AssertionFailure() << "item " << n << " leaves the grid at cell " << k;
            numbers[k] << QString::number(n);
            inSelected[k] = inSelected[k] || n == selected;
            letter[k] = word.mid(i, 1);
            tipo[k] = numbers[k].size() == 1 ? sentido : QStringLiteral("M");
        }
    }
    for (int k = 1; k <= game::MaxQuadrados; ++k) {
        const bool inUse = !numbers[k].isEmpty();
        const platform::TextBox &cell = form.Text1[k];
        if (cell.Visible() != inUse)
            return ::testing::AssertionFailure() << "cell " << k << (inUse ? " hidden" : " shown");
        if (game::ExisteObjeto(form.PicSombra, k) != inUse)
            return ::testing::AssertionFailure() << "cell " << k << (inUse ? " has no shadow" : " has a shadow");
        if (!inUse)
            continue;
        if (Quadrados.Itens[k] != numbers[k].join(QLatin1Char(',')) || Quadrados.Tipo[k] != tipo[k]
            || Quadrados.Solucao[k] != letter[k])
            return ::testing::AssertionFailure()
                   << "cell " << k << ": Itens " << Quadrados.Itens[k].toStdString() << ", Tipo "
                   << Quadrados.Tipo[k].toStdString() << ", Solucao " << Quadrados.Solucao[k].toStdString();
        const platform::Color colour = inSelected[k] ? game::CorSelecionada : game::CorBranca;
        if (Quadrados.Fixa[k] || !cell.Text().isEmpty() || cell.BackColor() != colour)
            return ::testing::AssertionFailure() << "cell " << k << " is not open";
        const platform::PictureBox &shadow = form.PicSombra[k];
        if (!shadow.Visible() || shadow.Left() != cell.Left() + 2 || shadow.Top() != cell.Top() + 2)
            return ::testing::AssertionFailure() << "shadow of cell " << k << " misplaced";
    }
    for (int n = 1; n <= game::MaxItens; ++n) {
        const platform::Label &number = form.LB[n];
        if (number.Visible() != (n <= game::TotalItens))
            return ::testing::AssertionFailure() << "grid number " << n << (number.Visible() ? " shown" : " hidden");
        if (n > game::TotalItens)
            continue;
        const platform::TextBox &first = form.Text1[ItensJogo.Ponto[n]];
        const bool across = ItensJogo.Sentido[n] == QLatin1String("H");
        const double left = across ? first.Left() - number.Width() : first.Left() + 5;
        const double top = across ? first.Top() : first.Top() - number.Height();
        if (number.Caption() != QString::number(n) || number.Left() != left || number.Top() != top)
            return ::testing::AssertionFailure() << "grid number " << n << " reads "
                                                 << number.Caption().toStdString() << " at " << number.Left()
                                                 << ", " << number.Top();
    }
    return ::testing::AssertionSuccess();
}

// The progress bar of the waiting panel as AtualizaProgresso draws it for
// n items of 26, on a box like it.
inline QImage progressBarFor(game::Form1 &form, int n)
{
    platform::PictureBox reference(form.Picespere);
    reference.copyFrom(form.PicUpdate);
    services::AtualizaProgresso(reference, float(n) / game::MaxItens);
    return reference.snapshot();
}

class PuzzleTest : public GameTest {
protected:
    // Noon and a quarter, with a fraction.
    static constexpr double Clock = 45296.75;

    void SetUp() override
    {
        GameTest::SetUp();
        platform::setClock([] { return Clock; });
        platform::setRandomSource(platform::makeSeededRandomSource(1));
    }

    void TearDown() override
    {
        platform::setRandomSource(nullptr);
        platform::setClock(nullptr);
        GameTest::TearDown();
    }

    static void seedRandom(unsigned long long seed)
    {
        platform::setRandomSource(platform::makeSeededRandomSource(seed));
    }

    // The word file the game ships, in the program folder.
    void useShippedWordList()
    {
        const QString shipped = QStringLiteral(GAME_DIR "/Perguntas.tes");
        ASSERT_TRUE(QFileInfo::exists(shipped)) << "build the game_word_file target first";
        ASSERT_TRUE(QFile::copy(shipped, programFile(game::ArquivoPerguntas)));
    }

    // A word file of these words, each with a clue of its own.
    void useWords(const QStringList &words)
    {
        QByteArray bytes;
        for (int n = 0; n < words.size(); ++n)
            bytes += wordRecord(platform::toAnsi(words[n]), QByteArrayLiteral("Dica ") + QByteArray::number(n + 1));
        writeWordFile(bytes);
    }

    // Records the words as those of recent puzzles, from slot 1 on.
    static void makeRecent(const QStringList &words)
    {
        for (int s = 0; s < words.size(); ++s)
            game::JaUsadas[s + 1] = words[s];
        game::TotalJaUsadas = int16_t(words.size());
    }

    // Starts the game window afresh on the word file now in the program
    // folder, with no recent words.
    game::Form1 &reloadedForm1()
    {
        game::destroyForm1();
        resetGameData();
        return loadedForm1();
    }
};

} // namespace game_test
