// The words of the last twenty recorded puzzles: recording a puzzle in
// "jf.dat" (GravaJaUsadas) and reading the list back (CarregaJaUsadas).

#include "game_fixture.h"

#include "platform/profile.h"
#include "support/file_calls.h"

#include <QFileInfo>

#include <unistd.h>

namespace game_test {
namespace {

using game::CarregaJaUsadas;
using game::GravaJaUsadas;
using game::JaUsadas;
using game::MaxJaUsadas;
using game::TotalJaUsadas;

// Each recorded puzzle gets words that name their puzzle and item, so a slot's content shows which
// recording put it there and at which position in that puzzle.
class UsedWordsTest : public GameTest {
protected:
    QString usedFile() const { return dataFile(game::ArquivoJaUsadas); }

    // Puzzle p's word for item i, different for every puzzle and item.
    static QString word(int puzzle, int item) { return QStringLiteral("P%1I%2").arg(puzzle).arg(item); }

    // Fills every item and sets TotalItens to MaxItens, so GravaJaUsadas records a whole puzzle;
    // the counts below take that puzzle as 26 words.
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

// The list holds MaxJaUsadas slots, 520 here, twenty puzzles of 26 words; the first recording
// writes every key from 1 to 520, not only the 26 filled ones.
TEST_F(UsedWordsTest, FirstRecordingCreatesTheFileWithTheWordsInSlotsOneToTwentySix)
{
    ASSERT_FALSE(QFileInfo::exists(usedFile()));
    fillPuzzle(1);

    GravaJaUsadas();

    ASSERT_TRUE(QFileInfo::exists(usedFile()));
    EXPECT_EQ(TotalJaUsadas, 26);
    // Slot 0 is checked in memory here and in the file after the loop: it stays empty and its key
    // is never written.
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
    // Either line ending is accepted; what counts is that the last key is Palavra520, empty, and
    // that none follows it.
    EXPECT_TRUE(bytes.contains("Palavra520=\r\n") || bytes.contains("Palavra520=\n"));
    EXPECT_FALSE(bytes.contains("Palavra0="));
    EXPECT_FALSE(bytes.contains("Palavra521"));
}

// The newest puzzle always sits in slots 1 to 26; each recording moves the older words 26 slots
// up.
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

    // After twenty puzzles the list is full, and puzzle 1, the oldest, holds the last block, slots
    // 495 to 520.
    for (int puzzle = 3; puzzle <= 20; ++puzzle) {
        fillPuzzle(puzzle);
        GravaJaUsadas();
    }
    EXPECT_EQ(TotalJaUsadas, 520);
    for (int i = 1; i <= 26; ++i)
        EXPECT_EQ(JaUsadas[494 + i], word(1, i));

    // A twenty-first recording keeps the count at 520: puzzle 1's block is pushed past the end and
    // dropped.
    fillPuzzle(21);
    GravaJaUsadas();

    EXPECT_EQ(TotalJaUsadas, 520);
    for (int s = 1; s <= MaxJaUsadas; ++s) {
        // For example, slot 27 gives age 1 and item 1, so word(20, 1); slot 520 gives age 19 and
        // item 26, so word(2, 26).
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
    EXPECT_EQ(form.Timer4.Interval(), 8000);
    fillPuzzle(1);

    // The timer is armed first, as the game would arm it; calling OnTimer directly stands for its
    // firing, and the handler must disarm it.
    form.Timer4.setEnabled(true);
    form.Timer4.OnTimer(); // as the timer fires

    EXPECT_FALSE(form.Timer4.Enabled()); // so it fires once per arming
    EXPECT_EQ(TotalJaUsadas, 26);
    EXPECT_EQ(valueInFile(26), word(1, 26));
}

TEST_F(UsedWordsTest, WordsKeepTheirAccentsInTheWindows1252File)
{
    fillPuzzle(1);
    game::ItensJogo.Palavra[1] = QStringLiteral("AÇÃO");
    game::ItensJogo.Palavra[2] = QStringLiteral("coração");

    GravaJaUsadas();

    EXPECT_EQ(JaUsadas[1], QStringLiteral("AÇÃO"));
    EXPECT_EQ(JaUsadas[2], QStringLiteral("coração"));
    // The raw bytes are checked, not a profile read, so a reader that decodes them cannot hide a
    // wrong encoding.
    const QByteArray bytes = readBytes(usedFile());
    EXPECT_TRUE(bytes.contains("Palavra1=A\xC7\xC3O"));
    EXPECT_TRUE(bytes.contains("Palavra2=cora\xE7\xE3o"));
}

// Every slot from 0 to 520 is read, gaps included, and only filled ones count: ZERO, UM, DOIS,
// TRES, QUATRO, SEIS and ULTIMA make 7; the empty Palavra5 and the out-of-range Palavra521 add
// nothing.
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
    // A stale value in memory must be cleared, since reading replaces the whole list and not only
    // the slots the file fills.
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

TEST_F(UsedWordsTest, SlotZeroWrittenByHandIsReadButNeverWritten)
{
    writeBytes(usedFile(), "[Indice]\r\nPalavra0=ZERO\r\n");
    fillPuzzle(1);

    GravaJaUsadas();

    // 26 new words plus the hand-written ZERO make 27; the shift writes slots 1 to 520 only, so
    // slot 0 keeps its value in the file too.
    EXPECT_EQ(TotalJaUsadas, 27);
    EXPECT_EQ(JaUsadas[0], QStringLiteral("ZERO"));
    EXPECT_EQ(valueInFile(0), QStringLiteral("ZERO"));
    // The shift of a full puzzle never reads slot 0.
    EXPECT_EQ(JaUsadas[26], word(1, 26));
    // Slot 27 stays empty because the earlier list had nothing in slot 1 to move up.
    EXPECT_EQ(JaUsadas[27], QString());
}

TEST_F(UsedWordsTest, WithoutTheDataFolderNothingIsRecordedAndNothingShown)
{
    services::PastaDados = folder.path() + QStringLiteral("/Dados ausente");
    fillPuzzle(1);
    // A stale word and count in memory show that a failed recording empties the list instead of
    // keeping them.
    JaUsadas[3] = QStringLiteral("VELHA");
    TotalJaUsadas = 1;

    GravaJaUsadas();

    // The recording creates no data folder; reading afterwards from the missing folder shows no
    // message.
    EXPECT_FALSE(QFileInfo::exists(services::PastaDados));
    EXPECT_EQ(TotalJaUsadas, 0);
    for (int s = 0; s <= MaxJaUsadas; ++s)
        ASSERT_EQ(JaUsadas[s], QString()) << s;

    CarregaJaUsadas();
    EXPECT_EQ(TotalJaUsadas, 0);
    EXPECT_EQ(messages, QStringList());
}

// Recording costs one read of the list and one replacement of the file,
// which keeps what the game does not know where it stands and need not reach
// the disk at once.
TEST_F(UsedWordsTest, ARecordingReplacesTheFileOnceAndKeepsWhatItDoesNotKnow)
{
    // A comment line, a full list of puzzle 0, a foreign key and a second section, which must all
    // survive in place.
    QByteArray start = "; palavras recentes\r\n[Indice]\r\n";
    for (int s = 1; s <= MaxJaUsadas; ++s)
        start += "Palavra" + QByteArray::number(s) + "=" + word(0, s).toLatin1() + "\r\n";
    start += "Nota=de outro programa\r\n\r\n[Outra]\r\nPalavra1=FORA\r\n";
    writeBytes(usedFile(), start);
    fillPuzzle(1);

    file_calls::startRecording();
    GravaJaUsadas();
    const QList<file_calls::Call> calls = file_calls::stopRecording();

    // Of the calls file_calls records, one alone is expected: a rename whose path is the list
    // file.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].name.startsWith("rename")) << calls[0].name.constData();
    EXPECT_EQ(calls[0].path, QFile::encodeName(usedFile()));

    QByteArray expected = "; palavras recentes\r\n[Indice]\r\n";
    // Slots 1 to 26 take the new puzzle; slot s above 26 takes puzzle 0's word s - 26, so puzzle
    // 0's last 26 words drop out.
    for (int s = 1; s <= MaxJaUsadas; ++s)
        expected += "Palavra" + QByteArray::number(s) + "="
                    + (s <= 26 ? word(1, s) : word(0, s - 26)).toLatin1() + "\r\n";
    expected += "Nota=de outro programa\r\n\r\n[Outra]\r\nPalavra1=FORA\r\n";
    EXPECT_EQ(readBytes(usedFile()), expected);
    EXPECT_EQ(TotalJaUsadas, MaxJaUsadas);
    EXPECT_EQ(JaUsadas[27], word(0, 1));
}

// A list far larger than the game ever writes (here a sparse file of 40 GB)
// counts as damaged: the game starts with an empty list and leaves the file
// as it is.
TEST_F(UsedWordsTest, AHugeFileGivesAnEmptyListAndIsLeftAlone)
{
    writeBytes(usedFile(), "[Indice]\r\nPalavra1=CASA\r\n");
    // 40 << 30 bytes, 40 GiB; truncate grows the file sparsely, so the test needs no such disk
    // space.
    const qint64 size = qint64(40) << 30;
    ASSERT_EQ(::truncate(QFile::encodeName(usedFile()).constData(), size), 0);

    loadedForm1();
    EXPECT_EQ(TotalJaUsadas, 0);
    EXPECT_EQ(JaUsadas[1], QString());

    fillPuzzle(1);
    GravaJaUsadas();

    EXPECT_EQ(TotalJaUsadas, 0);
    // The size is unchanged, so the recording neither rewrote nor shortened the damaged file.
    EXPECT_EQ(QFileInfo(usedFile()).size(), size);
    EXPECT_EQ(messages, QStringList());
}

} // namespace
} // namespace game_test
