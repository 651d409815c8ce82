// The words of the last twenty recorded puzzles: recording a puzzle in
// "jf.dat" (GravaJaUsadas) and reading the list back (CarregaJaUsadas).

#include "game_fixture.h"

#include "platform/profile.h"

#include <QFileInfo>
#include <QTest>

#include <random>

namespace game_test {
namespace {

using game::CarregaJaUsadas;
using game::GravaJaUsadas;
using game::JaUsadas;
using game::MaxJaUsadas;
using game::TotalJaUsadas;

class UsedWordsTest : public GameTest {
protected:
    QString usedFile() const { return dataFile(game::ArquivoJaUsadas); }

    // Puzzle p's word for item i, different for every puzzle and item.
    static QString word(int puzzle, int item) { return QStringLiteral("P%1I%2").arg(puzzle).arg(item); }

    static void fillPuzzle(int puzzle)
    {
        for (int i = 1; i <= game::MaxItens; ++i)
            game::ItensJogo.Palavra[i] = word(puzzle, i);
        game::TotalItens = game::MaxItens;
    }

    // The value of a key as the file holds it, "<none>" for a missing key.
    QString valueInFile(int slot) const
    {
        QString value;
        platform::getPrivateProfileString(QStringLiteral("Indice"), QStringLiteral("Palavra%1").arg(slot),
                                          QStringLiteral("<none>"), value, 255, usedFile());
        return value;
    }
};

TEST_F(UsedWordsTest, FirstRecordingCreatesTheFileWithTheWordsInSlotsOneToTwentySix)
{
    ASSERT_FALSE(QFileInfo::exists(usedFile()));
    fillPuzzle(1);

    GravaJaUsadas();

    ASSERT_TRUE(QFileInfo::exists(usedFile()));
    EXPECT_EQ(TotalJaUsadas, 26);
    for (int s = 0; s <= MaxJaUsadas; ++s) {
        SCOPED_TRACE(s);
        if (s >= 1 && s <= 26) {
            EXPECT_EQ(JaUsadas[s], word(1, s));
            EXPECT_EQ(valueInFile(s), word(1, s));
        } else {
            EXPECT_EQ(JaUsadas[s], QString());
        }
        if (s >= 27) {
            EXPECT_EQ(valueInFile(s), QString()); // present, with nothing after "="
        }
    }
    EXPECT_EQ(valueInFile(0), QStringLiteral("<none>"));

    const QByteArray bytes = readBytes(usedFile());
    EXPECT_TRUE(bytes.startsWith("[Indice]"));
    EXPECT_TRUE(bytes.contains("Palavra520=\r\n") || bytes.contains("Palavra520=\n"));
    EXPECT_FALSE(bytes.contains("Palavra0="));
    EXPECT_FALSE(bytes.contains("Palavra521"));
}

TEST_F(UsedWordsTest, EachRecordingMovesTheEarlierPuzzlesUpAndTheTwentyFirstDropsTheFirst)
{
    fillPuzzle(1);
    GravaJaUsadas();
    fillPuzzle(2);
    GravaJaUsadas();

    EXPECT_EQ(TotalJaUsadas, 52);
    for (int i = 1; i <= 26; ++i) {
        EXPECT_EQ(JaUsadas[i], word(2, i));
        EXPECT_EQ(JaUsadas[26 + i], word(1, i));
    }
    EXPECT_EQ(JaUsadas[53], QString());

    for (int puzzle = 3; puzzle <= 20; ++puzzle) {
        fillPuzzle(puzzle);
        GravaJaUsadas();
    }
    EXPECT_EQ(TotalJaUsadas, 520);
    for (int i = 1; i <= 26; ++i)
        EXPECT_EQ(JaUsadas[494 + i], word(1, i));

    fillPuzzle(21);
    GravaJaUsadas();

    EXPECT_EQ(TotalJaUsadas, 520);
    for (int s = 1; s <= MaxJaUsadas; ++s) {
        const int age = (s - 1) / 26; // 0 for the newest puzzle
        const int item = (s - 1) % 26 + 1;
        ASSERT_EQ(JaUsadas[s], word(21 - age, item)) << "slot " << s;
    }
    EXPECT_FALSE(readBytes(usedFile()).contains("P1I"));
}

TEST_F(UsedWordsTest, Timer4RecordsThePuzzleOnceAndStops)
{
    game::Form1 &form = loadedForm1();
    ASSERT_FALSE(form.Timer4.Enabled());
    fillPuzzle(1);

    form.Timer4.setInterval(20);
    form.Timer4.setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return TotalJaUsadas > 0; }, 5000));

    EXPECT_FALSE(form.Timer4.Enabled());
    EXPECT_EQ(TotalJaUsadas, 26);
    EXPECT_EQ(valueInFile(26), word(1, 26));

    // It fires once per arming.
    fillPuzzle(2);
    QTest::qWait(100);
    EXPECT_EQ(TotalJaUsadas, 26);
    EXPECT_EQ(valueInFile(1), word(1, 1));
}

TEST_F(UsedWordsTest, WordsKeepTheirAccentsInTheWindows1252File)
{
    fillPuzzle(1);
    game::ItensJogo.Palavra[1] = QStringLiteral("AÇÃO");
    game::ItensJogo.Palavra[2] = QStringLiteral("coração");

    GravaJaUsadas();

    EXPECT_EQ(JaUsadas[1], QStringLiteral("AÇÃO"));
    EXPECT_EQ(JaUsadas[2], QStringLiteral("coração"));
    const QByteArray bytes = readBytes(usedFile());
    EXPECT_TRUE(bytes.contains("Palavra1=A\xC7\xC3O"));
    EXPECT_TRUE(bytes.contains("Palavra2=cora\xE7\xE3o"));
}

TEST_F(UsedWordsTest, ReadingCountsTheFilledSlotsWhereverTheyAre)
{
    writeBytes(usedFile(), "[Indice]\r\n"
                           "Palavra0=ZERO\r\n"
                           "Palavra1=UM\r\n"
                           "Palavra2=DOIS\r\n"
                           "Palavra3=TRES\r\n"
                           "Palavra4=QUATRO\r\n"
                           "Palavra5=\r\n"
                           "Palavra6=SEIS\r\n"
                           "Palavra520=ULTIMA\r\n"
                           "Palavra521=FORA\r\n");
    JaUsadas[100] = QStringLiteral("VELHA");

    CarregaJaUsadas();

    EXPECT_EQ(TotalJaUsadas, 7);
    EXPECT_EQ(JaUsadas[0], QStringLiteral("ZERO"));
    EXPECT_EQ(JaUsadas[4], QStringLiteral("QUATRO"));
    EXPECT_EQ(JaUsadas[5], QString());
    EXPECT_EQ(JaUsadas[6], QStringLiteral("SEIS"));
    EXPECT_EQ(JaUsadas[520], QStringLiteral("ULTIMA"));
    EXPECT_EQ(JaUsadas[100], QString());
}

TEST_F(UsedWordsTest, AGapInTheSlotsLowersTheCount)
{
    writeBytes(usedFile(), "[Indice]\r\nPalavra1=A\r\nPalavra2=B\r\nPalavra3=C\r\nPalavra4=D\r\nPalavra6=F\r\n");

    CarregaJaUsadas();

    EXPECT_EQ(TotalJaUsadas, 5);
    EXPECT_EQ(JaUsadas[5], QString());
    EXPECT_EQ(JaUsadas[6], QStringLiteral("F"));
}

TEST_F(UsedWordsTest, SlotZeroWrittenByHandIsReadButNeverWritten)
{
    writeBytes(usedFile(), "[Indice]\r\nPalavra0=ZERO\r\n");
    fillPuzzle(1);

    GravaJaUsadas();

    EXPECT_EQ(TotalJaUsadas, 27);
    EXPECT_EQ(JaUsadas[0], QStringLiteral("ZERO"));
    EXPECT_EQ(valueInFile(0), QStringLiteral("ZERO"));
    // The shift of a full puzzle never reads slot 0.
    EXPECT_EQ(JaUsadas[26], word(1, 26));
    EXPECT_EQ(JaUsadas[27], QString());
}

TEST_F(UsedWordsTest, WithoutTheDataFolderNothingIsRecordedAndNothingShown)
{
    services::PastaDados = folder.path() + QStringLiteral("/Dados ausente");
    fillPuzzle(1);
    JaUsadas[3] = QStringLiteral("VELHA");
    TotalJaUsadas = 1;

    GravaJaUsadas();

    EXPECT_FALSE(QFileInfo::exists(services::PastaDados));
    EXPECT_EQ(TotalJaUsadas, 0);
    for (int s = 0; s <= MaxJaUsadas; ++s)
        ASSERT_EQ(JaUsadas[s], QString()) << s;

    CarregaJaUsadas();
    EXPECT_EQ(TotalJaUsadas, 0);
    EXPECT_EQ(messages, QStringList());
}

struct DamagedFile {
    const char *name;
    QByteArray bytes;
};

TEST_F(UsedWordsTest, DamagedFilesAreReadWithoutFault)
{
    std::mt19937 random(20240601);
    QByteArray noise(64 * 1024, '\0');
    for (char &c : noise)
        c = char(random() & 0xFF);

    const QByteArray longValue(10000, 'L');

    const std::vector<DamagedFile> cases = {
        {"random bytes", noise},
        {"random bytes after a good start", "[Indice]\r\nPalavra1=BOA\r\n" + noise},
        {"a line of 10,000 characters", "[Indice]\r\nPalavra1=" + longValue + "\r\nPalavra2=DEPOIS\r\n"},
        {"a line of 10,000 characters without an end", "[Indice]\r\nPalavra1=" + longValue},
        {"zero bytes inside values", QByteArray("[Indice]\r\nPalavra1=A") + '\0' + "B\r\nPalavra2=C\r\n"},
    };
    for (const DamagedFile &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(usedFile(), c.bytes);
        CarregaJaUsadas();
        EXPECT_GE(TotalJaUsadas, 0);
        EXPECT_LE(TotalJaUsadas, MaxJaUsadas + 1);
        int filled = 0;
        for (const QString &w : JaUsadas) {
            filled += !w.isEmpty();
            EXPECT_LE(w.size(), 254);
        }
        EXPECT_EQ(filled, TotalJaUsadas);
    }

    writeBytes(usedFile(), "[Indice]\r\nPalavra1=BOA\r\n" + noise);
    CarregaJaUsadas();
    EXPECT_EQ(JaUsadas[1], QStringLiteral("BOA"));

    writeBytes(usedFile(), "[Indice]\r\nPalavra1=" + longValue + "\r\nPalavra2=DEPOIS\r\n");
    CarregaJaUsadas();
    EXPECT_EQ(JaUsadas[1], QString(254, QLatin1Char('L')));
    EXPECT_EQ(JaUsadas[2], QStringLiteral("DEPOIS"));
    EXPECT_EQ(messages, QStringList());
}

TEST_F(UsedWordsTest, AFileOfSeveralMegabytesIsRead)
{
    QByteArray large = "[Indice]\r\nPalavra1=INICIO\r\n";
    while (large.size() < 4 * 1024 * 1024)
        large += "Outra=linha qualquer de um arquivo grande demais\r\n";
    large += "Palavra2=FIM\r\n";
    writeBytes(usedFile(), large);

    CarregaJaUsadas();

    EXPECT_EQ(TotalJaUsadas, 2);
    EXPECT_EQ(JaUsadas[1], QStringLiteral("INICIO"));
    EXPECT_EQ(JaUsadas[2], QStringLiteral("FIM"));
}

} // namespace
} // namespace game_test
