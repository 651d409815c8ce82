/*
 * Tests the services helpers: accent-tolerant word comparison, percentage draws, time formatting,
 * drawing a progress bar, playing sounds, the fixed-width player name and centring a window on the
 * screen. Where a helper depends on a process-wide hook (random source, clock, sound player) or on
 * a global (PastaApp, SomLigado, NomeJogador), a fixture replaces it for the test. The fixture's
 * TearDown puts it back, so later tests start from the program's own state.
 */
#include "services/helpers.h"

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/services.h"
#include "services/process_state.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print QString values, quoted, in its failure messages.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using platform::Color;
using platform::PictureBox;
using services::AtualizaProgresso;
using services::ComparaPalavra;
using services::FormataTempo;
using services::Sorteia;

// ---------------------------------------------------------------- ComparaPalavra

TEST(ComparaPalavra, AcceptsAPlainLetterForTheAccentedOneOfTheAnswerOnly)
{
    struct Case {
        QString typed, answer;
        bool match;
    };
    // The table shows the tolerance goes one way only. A plain typed letter matches an accented
    // letter in the answer, but an accented typed letter does not match a plain one. Case is
    // ignored, and lengths must be equal.
    const Case cases[] = {
        {"CAFE", QStringLiteral("CAFÉ"), true},
        {QStringLiteral("CAFÉ"), "CAFE", false},
        {"cafe", QStringLiteral("CAFÉ"), true},
        {QStringLiteral("café"), QStringLiteral("CAFÉ"), true},
        {"ACAO", QStringLiteral("AÇÃO"), true},
        {QStringLiteral("AÇAO"), QStringLiteral("AÇÃO"), true},
        {QStringLiteral("AÇÃO"), QStringLiteral("ação"), true},
        {"", "", true},
        {"CAFE", "CAFES", false},
        {"CAFES", "CAFE", false},
        {"", "A", false},
        {"CASA", "CASO", false},
        // Every accented capital against its own plain letter and a wrong one.
        {"AEIOUAEIOUAOAEIOUUC", QStringLiteral("ÁÉÍÓÚÀÈÌÒÙÃÕÂÊÎÔÛÜÇ"), true},
        {"EEIOUAEIOUAOAEIOUUC", QStringLiteral("ÁÉÍÓÚÀÈÌÒÙÃÕÂÊÎÔÛÜÇ"), false},
        {"AEIOUAEIOUAOAEIOUUS", QStringLiteral("ÁÉÍÓÚÀÈÌÒÙÃÕÂÊÎÔÛÜÇ"), false},
        // Accents outside the table get no tolerance.
        {"N", QStringLiteral("Ñ"), false},
        {"A", QStringLiteral("Ä"), false},
        // One accented letter for another is no match.
        {QStringLiteral("Á"), QStringLiteral("À"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ComparaPalavra(c.typed, c.answer), c.match)
            << c.typed.toStdString() << " / " << c.answer.toStdString();
}

// ---------------------------------------------------------------- Sorteia

// A source that always draws the same value and records every reseed.
class FixedSource : public platform::RandomSource {
public:
    // reseeds may be null, in which case reseeds are not recorded.
    explicit FixedSource(double value, std::vector<double> *reseeds = nullptr)
        : value_(value), reseeds_(reseeds) {}
    void reseed(double seed) override
    {
        if (reseeds_)
            reseeds_->push_back(seed);
    }
    double next() override { return value_; }

private:
    double value_;
    std::vector<double> *reseeds_;
};

class SorteiaTest : public ::testing::Test {
protected:
    // Clearing both hooks after every test keeps a FixedSource or a fake clock from reaching later
    // tests.
    void TearDown() override
    {
        platform::setRandomSource(nullptr);
        platform::setClock(nullptr);
    }
};

TEST_F(SorteiaTest, IsTrueWhenTheWholeNumberDrawnFrom1To100IsBelowPercentual)
{
    struct Case {
        double draw;
        int percentual;
        bool result;
    };
    // Read from the trailing comments, a draw d gives r = whole part of d*100, plus 1, and the
    // result is r < percentual. So 0.499 gives 49.9, then 50, which fails against 50 and passes
    // against 51.
    const Case cases[] = {
        {0.0, 1, false},     {0.0, 2, true},      // r = 1
        {0.499, 50, false},  {0.499, 51, true},   // r = 50
        {0.48, 50, true},                         // r = 49
        {0.9999, 100, false}, {0.9999, 101, true}, // r = 100
    };
    for (const Case &c : cases) {
        platform::setRandomSource(std::make_unique<FixedSource>(c.draw));
        EXPECT_EQ(Sorteia(c.percentual), c.result) << c.draw << " against " << c.percentual;
    }
}

TEST_F(SorteiaTest, ReseedsFromTheClockAtEveryCall)
{
    // Three calls must record three reseeds, each taken from the clock at that call, even when the
    // clock has not moved between calls.
    std::vector<double> reseeds;
    platform::setRandomSource(std::make_unique<FixedSource>(0.5, &reseeds));
    double now = 3600.25;
    platform::setClock([&] { return now; });
    Sorteia(50);
    now = 3601.5;
    Sorteia(50);
    Sorteia(75);
    EXPECT_EQ(reseeds, (std::vector<double>{3600.25, 3601.5, 3601.5}));
}

TEST_F(SorteiaTest, OneIsNeverTrueAHundredAndOneAlwaysFiftyAboutFortyNinePercent)
{
    // The same bounds must hold for a seeded source and for the program's own source and clock.
    for (const bool seeded : {true, false}) {
        if (seeded)
            platform::setRandomSource(platform::makeSeededRandomSource(7));
        else
            platform::setRandomSource(nullptr); // the program's own source and clock
        int never = 0, always = 0, half = 0;
        const int calls = 10000;
        for (int i = 0; i < calls; ++i) {
            never += Sorteia(1);
            always += Sorteia(101);
            half += Sorteia(50);
        }
        EXPECT_EQ(never, 0) << "seeded " << seeded;
        EXPECT_EQ(always, calls) << "seeded " << seeded;
        // Sorteia(50) is true only for r from 1 to 49, about 49% of calls. The bounds 4600 and
        // 5200 leave room for chance.
        EXPECT_GT(half, calls * 46 / 100) << "seeded " << seeded;
        EXPECT_LT(half, calls * 52 / 100) << "seeded " << seeded;
    }
}

// ---------------------------------------------------------------- FormataTempo

TEST(FormataTempo, WritesHoursMinutesAndSeconds)
{
    struct Case {
        int seconds;
        const char *text;
    };
    // Hours are not capped at 24: 360000 seconds gives "100:00:00". Negative counts carry their
    // sign into the minute and second fields, so -61 gives minutes -2 and seconds -1, while the
    // hours stay 00.
    const Case cases[] = {
        {0, "00:00:00"},       {59, "00:00:59"},      {60, "00:01:00"},
        {3599, "00:59:59"},    {3600, "01:00:00"},    {3661, "01:01:01"},
        {86399, "23:59:59"},   {360000, "100:00:00"}, {-5, "00:-1:-5"},
        {-60, "00:-1:00"},     {-61, "00:-2:-1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormataTempo(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

// ---------------------------------------------------------------- AtualizaProgresso

constexpr Color Ouro = platform::rgb(222, 199, 24);
constexpr Color Branco = platform::rgb(255, 255, 255);

Color at(const QImage &image, int x, int y)
{
    // Converts the pixel to platform::Color so that it compares directly with Ouro and Branco.
    return platform::fromQColor(image.pixelColor(x, y));
}

// Whether every pixel of the columns [from, to) has the colour.
bool columnsAre(const QImage &image, int from, int to, Color color)
{
    for (int x = from; x < to; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (at(image, x, y) != color)
                return false;
    return true;
}

// Counts the pixels of the colour in the columns [from, to), over the full height.
int count(const QImage &image, Color color, int from, int to)
{
    int n = 0;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < image.height(); ++y)
            n += at(image, x, y) == color;
    return n;
}

// Letters and bar are drawn unsmoothed, so that the bar inverts the letters
// it covers into the white of the box and no stray colour appears.
bool onlyGoldAndWhite(const QImage &image)
{
    // True only when every pixel is gold or white, with no blend between them.
    return count(image, Ouro, 0, image.width()) + count(image, Branco, 0, image.width())
           == image.width() * image.height();
}

// The progress bar of the waiting panel: 5145 x 195 twips, a fixed single
// border, white, in a panel measured in twips.
class ProgressBar : public ::testing::Test {
protected:
    ProgressBar()
    {
        // At 15 twips per pixel the bar is 343 x 13 pixels. The snapshot is checked at 341 x 11,
        // one pixel less on each side.
        form.setClientSize(9780, 7485);
        panel.move(1500, 1500, 6600, 3990);
        bar.move(1050, 3135, 5145, 195);
        bar.setBorderStyle(1);
        bar.setBackColor(Branco);
    }

    QImage draw(float fraction, bool extremos = false)
    {
        // Each call draws the bar again and returns its picture as it then stands.
        AtualizaProgresso(bar, fraction, extremos);
        return bar.snapshot();
    }

    // The middle of the box, where the percentage stands.
    QImage middle(const QImage &image) const { return image.copy(image.width() / 2 - 25, 0, 50, image.height()); }

    platform::Form form;
    PictureBox panel{form};
    PictureBox bar{panel};
};

TEST_F(ProgressBar, AtZeroTheBoxIsWhiteWithTheGoldPercentageInTheMiddle)
{
    const QImage image = draw(0);
    ASSERT_EQ(image.size(), QSize(341, 11));
    const int mid = image.width() / 2;
    EXPECT_TRUE(columnsAre(image, 0, mid - 25, Branco));
    EXPECT_TRUE(columnsAre(image, mid + 25, image.width(), Branco));
    EXPECT_GT(count(image, Ouro, mid - 25, mid + 25), 0);
    EXPECT_TRUE(onlyGoldAndWhite(image));

    // It reads 1%, not 0%: the same text as at one percent.
    EXPECT_EQ(middle(image), middle(draw(0.01f)));
    // With extremos set, the same fraction draws a different text, so the 1% reading at zero
    // belongs to the default case only.
    EXPECT_NE(middle(image), middle(draw(0, true)));
}

TEST_F(ProgressBar, AtOneTheBoxIsGoldWithWhiteLettersReading99)
{
    const QImage image = draw(1);
    const int mid = image.width() / 2;
    EXPECT_TRUE(columnsAre(image, 0, mid - 25, Ouro));
    EXPECT_TRUE(columnsAre(image, mid + 25, image.width(), Ouro));
    EXPECT_GT(count(image, Branco, mid - 25, mid + 25), 0);
    EXPECT_TRUE(onlyGoldAndWhite(image));

    // It reads 99%, not 100%.
    EXPECT_EQ(middle(image), middle(draw(0.99f)));
    // As at zero, extremos changes what the full bar reads.
    EXPECT_NE(middle(image), middle(draw(1, true)));
}

TEST_F(ProgressBar, AtAHalfTheBarCoversTheLeftHalf)
{
    // 13/26 is exactly 0.5, so the bar's end falls at the middle column.
    const QImage image = draw(13.0f / 26);
    const int mid = image.width() / 2;
    EXPECT_TRUE(columnsAre(image, 0, mid - 25, Ouro));
    EXPECT_TRUE(columnsAre(image, mid + 25, image.width(), Branco));
    EXPECT_TRUE(onlyGoldAndWhite(image));
    // Where the bar ends, below and above the letters.
    for (int y : {0, image.height() - 1}) {
        EXPECT_EQ(at(image, mid - 2, y), Ouro) << y;
        EXPECT_EQ(at(image, mid + 2, y), Branco) << y;
    }
}

TEST_F(ProgressBar, EachDrawingReplacesThePreviousOne)
{
    const QImage fresh = draw(0.25f);
    // A full bar drawn in between must leave no gold behind once the quarter bar is drawn again.
    draw(1);
    EXPECT_EQ(draw(0.25f), fresh);
}

// ---------------------------------------------------------------- TocaSom

class ProcessState : public ::testing::Test {
protected:
    void TearDown() override
    {
        platform::setSoundPlayer(nullptr);
        services::PastaApp = savedPastaApp;
        services::SomLigado = savedSomLigado;
        services::NomeJogador = savedNome;
    }

    // Saved when the fixture is built and put back in TearDown, so setting a global here does not
    // affect later tests.
    QString savedPastaApp = services::PastaApp;
    bool savedSomLigado = services::SomLigado;
    QString savedNome = services::NomeJogador;
};

TEST_F(ProcessState, TocaSomPlaysTheFileOfTheProgramFolderOnlyWhileSoundIsOn)
{
    QStringList played;
    platform::setSoundPlayer([&](const QString &path) { played << path; });
    // The folder name holds a space, and the played path must keep it, joined to the file name
    // with a single '/'.
    services::PastaApp = QStringLiteral("/opt/Quelvaro Zq");

    services::SomLigado = true;
    services::TocaSom(QStringLiteral("click.wav"));
    services::SomLigado = false;
    services::TocaSom(QStringLiteral("erro1.wav"));
    services::SomLigado = true;
    services::TocaSom(QStringLiteral("acerto2.wav"));

    // erro1.wav, asked for while SomLigado was false, is never handed to the player.
    EXPECT_EQ(played, (QStringList{"/opt/Quelvaro Zq/click.wav", "/opt/Quelvaro Zq/acerto2.wav"}));
}

TEST_F(ProcessState, NomeJogadorHoldsExactlyFourteenCharacters)
{
    struct Case {
        QString value, held;
    };
    // Short names are padded with spaces to 14 characters and long ones are cut at 14. Accented
    // letters count as one character each, so "João Conceição" fits exactly.
    const Case cases[] = {
        {"", "              "},
        {"Ana", "Ana           "},
        {QStringLiteral("João Conceição"), QStringLiteral("João Conceição")},
        {QStringLiteral("Maximiliano da Silva"), QStringLiteral("Maximiliano da")},
    };
    for (const Case &c : cases) {
        services::NomeJogador = c.value;
        EXPECT_EQ(services::NomeJogador.text(), c.held) << c.value.toStdString();
    }
}

// ---------------------------------------------------------------- CentralizaForm

TEST(CentralizaForm, CentresOnTheWholeScreenEvenAWindowLargerThanTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        const char *what;
        QSize pixels;
    };
    const Case cases[] = {
        {"game window", {652, 499}},
        {"dialog", {283, 99}},
        {"larger than the screen", {screen.width() + 200, screen.height() + 100}},
    };
    for (const Case &c : cases) {
        platform::Form form;
        // Sizes are given in twips at 15 per pixel, so 652 x 499 pixels becomes 9780 x 7485 twips.
        form.setClientSize(c.pixels.width() * 15.0, c.pixels.height() * 15.0);
        services::CentralizaForm(form);
        // Computed from the screen's size alone. For the larger-than-screen case this gives -100
        // and -50, so the window is not clamped onto the screen.
        const QPoint expected((screen.width() - c.pixels.width()) / 2,
                              (screen.height() - c.pixels.height()) / 2);
        EXPECT_NEAR(form.area()->x(), expected.x(), 1) << c.what;
        EXPECT_NEAR(form.area()->y(), expected.y(), 1) << c.what;
        // Left and Top are in twips, and the tolerance of 15 allows one pixel of rounding.
        EXPECT_NEAR(form.Left(), platform::screenWidthTwips() / 2 - form.Width() / 2, 15) << c.what;
        EXPECT_NEAR(form.Top(), platform::screenHeightTwips() / 2 - form.Height() / 2, 15) << c.what;
    }
    platform::Form huge;
    // 3000 and 1500 twips are 200 and 100 pixels beyond the screen, so centring must give a
    // negative Left and Top.
    huge.setClientSize(screen.width() * 15.0 + 3000, screen.height() * 15.0 + 1500);
    services::CentralizaForm(huge);
    EXPECT_LT(huge.Left(), 0);
    EXPECT_LT(huge.Top(), 0);
}

} // namespace
