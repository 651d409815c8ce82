// The ranking: where a finishing time enters "Ranking.dat" and what the file
// then holds, byte for byte; the player-name dialog; the table of the five
// places; files that cannot be written or that someone has damaged.

#include "play_fixture.h"

#include "game/dialogs/frm_hanking.h"
#include "game/dialogs/frm_seu_nome.h"
#include "platform/profile.h"
#include "support/full_disk.h"

#include <QDir>

#include <optional>

namespace game_test {
namespace {

// One place as the profile reader gives back its two keys, name and time text, compared member by
// member so that a test can check all five places in one EXPECT_EQ.
struct Place {
    QString nome;
    QString tempo;
    bool operator==(const Place &) const = default;
};

// Found by gtest through argument-dependent lookup, so a failed comparison prints each Place as
// {name, time} rather than as raw bytes.
void PrintTo(const Place &place, std::ostream *out)
{
    *out << '{' << place.nome.toStdString() << ", " << place.tempo.toStdString() << '}';
}

// Each test gets the loaded game window and calls VerificaRecords on it directly; the name dialog
// and the table it opens are modal, so a test queues their answers in a ModalScript before the
// call.
class RankingTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        form = &loadedForm1();
    }

    QString rankingPath() const { return dataFile(QStringLiteral("Ranking.dat")); }

    // A file of the given places, 1 first, as the game writes them.
    void writeRanking(const std::vector<Place> &places)
    {
        // Each section pads the name on the right to 14 characters, so "Ana" is followed by 11
        // blanks, and ends with a blank line; places past the end of the vector get no section at
        // all.
        QByteArray bytes;
        for (int i = 0; i < int(places.size()); ++i)
            bytes += "[Ranking" + QByteArray::number(i + 1) + "]\r\nNome="
                     + platform::toAnsi(places[i].nome.leftJustified(14)) + "\r\nTempo="
                     + platform::toAnsi(places[i].tempo) + "\r\n\r\n";
        writeBytes(rankingPath(), bytes);
    }

    // The five places as the file holds them, values without their blanks.
    std::vector<Place> places() const
    {
        // All MaxRanking sections are read even when the file holds fewer, and a missing key
        // yields the empty default, so a file of two places reads back as those two and then three
        // empty Places.
        std::vector<Place> read;
        for (int i = 1; i <= game::MaxRanking; ++i) {
            Place place;
            const QString section = QStringLiteral("Ranking") + QString::number(i);
            platform::getPrivateProfileString(section, QStringLiteral("Nome"), QString(), place.nome, 255, rankingPath());
            platform::getPrivateProfileString(section, QStringLiteral("Tempo"), QString(), place.tempo, 255, rankingPath());
            read.push_back(place);
        }
        return read;
    }

    // Answers the name dialog, checking first that nothing was written
    // before the name was known.
    ModalScript::Action answerNameBeforeAnyWrite(const QString &name)
    {
        // The file's bytes and whether it exists are taken now, when the action is built before
        // VerificaRecords runs, and compared inside the lambda while the dialog is open; any write
        // before the name is answered makes those checks fail.
        const QByteArray before = readBytes(rankingPath());
        const bool existed = QFileInfo::exists(rankingPath());
        return [this, name, before, existed](QWidget *dialog) {
            EXPECT_EQ(QFileInfo::exists(rankingPath()), existed);
            EXPECT_EQ(readBytes(rankingPath()), before);
            answerName(name)(dialog);
        };
    }

    game::Form1 *form = nullptr;
};

// The table as it shows with no entries: two-digit place numbers and a dot for each time and name.
const std::vector<RankingRow> EmptyTable = {
    {"01", ".", "."}, {"02", ".", "."}, {"03", ".", "."}, {"04", ".", "."}, {"05", ".", "."},
};

TEST_F(RankingTest, WithoutAFileTheFirstTimeTakesPlaceOneAndAllFivePlacesAreWritten)
{
    // Both answers are queued before the call because VerificaRecords blocks in each dialog's
    // event loop; the script's timer acts from inside those loops.
    ModalScript dialogs;
    std::vector<RankingRow> table;
    dialogs.then(answerNameBeforeAnyWrite(QStringLiteral("  José Maria")));
    dialogs.then(readRankingTable(table));

    // 754 seconds is 12 minutes and 34 seconds, which is why row 1 reads "00:12:34".
    EXPECT_TRUE(form->VerificaRecords(754));

    EXPECT_TRUE(dialogs.done());
    // An empty list means no message box came up on the way.
    EXPECT_EQ(messages, QStringList());
    // Places 5 to 2 made room, then place 1 took the entry; the name without
    // its leading blanks, padded to 14; Windows-1252, CR LF.
    const QByteArray expected = "[Ranking5]\r\nNome=\r\nTempo=\r\n"
                                "\r\n[Ranking4]\r\nNome=\r\nTempo=\r\n"
                                "\r\n[Ranking3]\r\nNome=\r\nTempo=\r\n"
                                "\r\n[Ranking2]\r\nNome=\r\nTempo=\r\n"
                                "\r\n[Ranking1]\r\nNome=Jos\xE9 Maria    \r\nTempo=754\r\n";
    EXPECT_EQ(readBytes(rankingPath()), expected);

    std::vector<RankingRow> shown = EmptyTable;
    shown[0] = {"01", "00:12:34", "José Maria"};
    EXPECT_EQ(table, shown);
}

TEST_F(RankingTest, ANewTimeGoesBelowEveryEqualOrBetterTimeAndPushesTheRestDown)
{
    // Five places at 100 to 500 seconds, and two places with the last three left empty.
    const std::vector<Place> five = {
        {"Ana", "100"}, {"Bia", "200"}, {"Caio", "300"}, {"Duda", "400"}, {"Eva", "500"}};
    const std::vector<Place> two = {{"Ana", "100"}, {"Bia", "200"}};
    struct Case {
        std::vector<Place> stored;
        int t;
        std::vector<Place> after;
    };
    // For example, 200 ties Bia's time, so Novo goes to place 3 below her and Eva drops off the
    // end; 499 only beats Eva and replaces her in place 5.
    const Case cases[] = {
        {five, 50, {{"Novo", "50"}, {"Ana", "100"}, {"Bia", "200"}, {"Caio", "300"}, {"Duda", "400"}}},
        {five, 200, {{"Ana", "100"}, {"Bia", "200"}, {"Novo", "200"}, {"Caio", "300"}, {"Duda", "400"}}},
        {five, 499, {{"Ana", "100"}, {"Bia", "200"}, {"Caio", "300"}, {"Duda", "400"}, {"Novo", "499"}}},
        {two, 0, {{"Novo", "0"}, {"Ana", "100"}, {"Bia", "200"}, {}, {}}},
        // An empty place counts as 999999 seconds.
        {two, 999998, {{"Ana", "100"}, {"Bia", "200"}, {"Novo", "999998"}, {}, {}}},
    };
    // Every case rewrites the file and its own script but reuses the one form from SetUp.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.size() << " places, " << c.t << " seconds");
        writeRanking(c.stored);
        ModalScript dialogs;
        std::vector<RankingRow> table;
        dialogs.then(answerNameBeforeAnyWrite(QStringLiteral("Novo")));
        dialogs.then(readRankingTable(table));

        EXPECT_TRUE(form->VerificaRecords(c.t));

        EXPECT_TRUE(dialogs.done());
        EXPECT_EQ(places(), c.after);
        ASSERT_EQ(table.size(), 5u);
        // The table shows a dot where a place is empty and the stored name otherwise.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(table[i].name, c.after[i].nome.isEmpty() ? QStringLiteral(".") : c.after[i].nome);
    }
}

TEST_F(RankingTest, ATimeSlowerThanAllFiveChangesNothingAndShowsNothing)
{
    // All five places are full, so a time must beat 500 to enter.
    writeRanking({{"Ana", "100"}, {"Bia", "200"}, {"Caio", "300"}, {"Duda", "400"}, {"Eva", "500"}});
    const QByteArray before = readBytes(rankingPath());
    ModalScript dialogs; // no dialog may open

    // 500 ties the fifth place and, since an equal time goes below it, falls out; the larger times
    // are plainly slower.
    for (int t : {500, 501, 999999, 5000000})
        EXPECT_FALSE(form->VerificaRecords(t)) << t;

    // The script holds no actions, so any dialog that opened would be closed and reported as a
    // failure as well as counted here.
    EXPECT_EQ(dialogs.opened(), 0);
    EXPECT_EQ(readBytes(rankingPath()), before);
    EXPECT_EQ(messages, QStringList());
}

TEST_F(RankingTest, TheNameDialogKeepsTheTrimmedNameOrSemNomePaddedToFourteen)
{
    struct Case {
        const char *typed;
        const char *stored;
    };
    const Case cases[] = {
        {"Ana", "Ana           "},
        {"", "Sem Nome      "},
        {"     ", "Sem Nome      "},
        {"   Ana Maria  ", "Ana Maria     "},
        {"José Conceição", "José Conceição"},
        {"Maximiliano de Souza", "Maximiliano de"}, // the box takes 14
        // The file gives a name back without one pair of enclosing quotes
        // and the blanks inside them: it is stored as it will read back.
        {"'Zé'", "Zé            "},
        {"\"Zé\"", "Zé            "},
        {"' \"Ana\" '", "Ana           "},
        {"''", "Sem Nome      "},
        {"\"Ana", "\"Ana          "},
        {"Ana 'B'", "Ana 'B'       "},
    };
    // The three ways a player can confirm the dialog: the OK button, Enter in the box, and a click
    // on the glyph image.
    enum class Close { OK, Enter, Glyph };
    for (const Close way : {Close::OK, Close::Enter, Close::Glyph}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << int(way) << ": " << c.typed);
            // A previous name is set so the check below shows that the box still opens empty
            // rather than holding it.
            services::NomeJogador = QStringLiteral("anterior");
            game::FrmSeuNome dialog;
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.area()));
            EXPECT_EQ(dialog.Text1.Text(), QString());
            EXPECT_EQ(QApplication::focusWidget(), dialog.Text1.widget());
            // Each case is typed into the box as a player would, through the one widget that has
            // the focus.
            typeText(dialog.Text1.widget(), QString::fromUtf8(c.typed));

            // Esc does not close it.
            QTest::keyClick(dialog.Text1.widget(), Qt::Key_Escape);
            ASSERT_TRUE(dialog.Visible());

            // After any of the three ways the dialog must hide and NomeJogador must hold the
            // trimmed name padded to 14, or "Sem Nome" padded when nothing but blanks or an empty
            // quoted pair was typed.
            switch (way) {
            case Close::OK:
                QTest::mouseClick(dialog.Command1.widget(), Qt::LeftButton);
                break;
            case Close::Enter:
                QTest::keyClick(dialog.Text1.widget(), Qt::Key_Return);
                break;
            case Close::Glyph:
                QTest::mouseClick(dialog.Image1.widget(), Qt::LeftButton);
                break;
            }
            EXPECT_FALSE(dialog.Visible());
            EXPECT_EQ(services::NomeJogador.text(), QString::fromUtf8(c.stored));
        }
    }
}

// The name is one line of the file, written as the table reads it back:
// one pasted with a line break and a section's header leaves the other
// places as they were.
TEST_F(RankingTest, TheNewNameIsStoredOnItsOneLineAsTheTableShowsIt)
{
    // Pasting through the clipboard with Ctrl+V gets line breaks into the box, which single typed
    // keys could not.
    const auto pasteName = [](const QString &name) {
        return [name](QWidget *dialog) {
            QLineEdit *box = nameBox(dialog);
            ASSERT_NE(box, nullptr) << "not the player-name dialog";
            QGuiApplication::clipboard()->setText(name);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Return);
        };
    };
    struct Case {
        const char *what;
        ModalScript::Action answer;
        QString stored;
    };
    // Both LF and CR LF vanish from the pasted text, so "[Ranking2]" stays inside the name on its
    // one Nome line; the quoted name is stored without its quotes.
    const Case cases[] = {
        {"pasted with a line break", pasteName(QStringLiteral("A\n[Ranking2]")), QStringLiteral("A[Ranking2]")},
        {"pasted with CR LF", pasteName(QStringLiteral("A\r\n[Ranking2]")), QStringLiteral("A[Ranking2]")},
        {"typed in quotes", answerName(QStringLiteral("'Zé'")), QStringLiteral("Zé")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeRanking({{"Ana", "100"}, {"Bia", "200"}, {"Caio", "300"}});
        ModalScript dialogs;
        std::vector<RankingRow> table;
        dialogs.then(c.answer);
        dialogs.then(readRankingTable(table));

        EXPECT_TRUE(form->VerificaRecords(50));

        EXPECT_TRUE(dialogs.done());
        // Place 2 of the file keeps Ana, so the pasted header did not start a section of its own.
        EXPECT_EQ(places(), (std::vector<Place>{
                                {c.stored, "50"}, {"Ana", "100"}, {"Bia", "200"}, {"Caio", "300"}, {}}));
        // The raw bytes must show the padded name directly followed by the Tempo line of the same
        // section.
        EXPECT_TRUE(readBytes(rankingPath())
                        .contains("[Ranking1]\r\nNome=" + platform::toAnsi(c.stored.leftJustified(14))
                                  + "\r\nTempo=50\r\n"));
        ASSERT_EQ(table.size(), 5u);
        EXPECT_EQ(table[0].name, c.stored);
        EXPECT_EQ(table[1].name, QStringLiteral("Ana"));
    }
}

TEST_F(RankingTest, TheTableShowsPlaceTimeAndNameOrDots)
{
    // 40000 seconds is 11 hours, 6 minutes and 40 seconds; 360000 is exactly 100 hours, and the
    // hours then take three digits.
    writeRanking({{"Ana", "754"}, {"Bia", "40000"}, {"Caio", "360000"}});

    game::FrmHanking table;
    table.show();

    EXPECT_EQ(table.Label1[0].Caption(), QStringLiteral("Ranking"));
    EXPECT_EQ(rankingRows(table.area()), (std::vector<RankingRow>{
                                             {"01", "00:12:34", "Ana"},
                                             {"02", "11:06:40", "Bia"},
                                             {"03", "100:00:00", "Caio"},
                                             {"04", ".", "."},
                                             {"05", ".", "."},
                                         }));
    // The first table is unloaded before the file is removed, so the second one reads a folder
    // with no ranking file.
    table.unload();

    QFile::remove(rankingPath());
    game::FrmHanking none;
    none.show();
    EXPECT_EQ(rankingRows(none.area()), EmptyTable);
}

TEST_F(RankingTest, TheTableClosesOnEnterEscAndClicksButNotWhenItsTitleIsDragged)
{
    writeRanking({{"Ana", "754"}});
    struct Case {
        const char *what;
        std::function<void(game::FrmHanking &)> act;
        bool closes;
    };
    // Clicks anywhere on the table close it, including a plain click on the title; a key other
    // than Enter or Esc does not.
    const Case cases[] = {
        {"Enter", [](game::FrmHanking &t) { QTest::keyClick(t.area(), Qt::Key_Return); }, true},
        {"Esc", [](game::FrmHanking &t) { QTest::keyClick(t.area(), Qt::Key_Escape); }, true},
        {"a place", [](game::FrmHanking &t) { QTest::mouseClick(t.Label1[3].widget(), Qt::LeftButton); }, true},
        {"a time", [](game::FrmHanking &t) { QTest::mouseClick(t.Label2[1].widget(), Qt::LeftButton); }, true},
        {"a name", [](game::FrmHanking &t) { QTest::mouseClick(t.Label3[1].widget(), Qt::LeftButton); }, true},
        {"the title", [](game::FrmHanking &t) { QTest::mouseClick(t.Label1[0].widget(), Qt::LeftButton); }, true},
        {"the close glyph", [](game::FrmHanking &t) { QTest::mouseClick(t.Image1.widget(), Qt::LeftButton); }, true},
        {"the background", [](game::FrmHanking &t) { QTest::mouseClick(t.area(), Qt::LeftButton, {}, QPoint(300, 180)); }, true},
        {"another key", [](game::FrmHanking &t) { QTest::keyClick(t.area(), Qt::Key_A); }, false},
        {"a drag of the title strip",
         [](game::FrmHanking &t) {
             // A press, a move of 30 by 10 pixels and a release on the title strip count as a drag
             // of the window, not a click, so the table stays open.
             QWidget *strip = t.Image3.widget();
             QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(100, 10));
             QTest::mouseMove(strip, QPoint(130, 20));
             QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(130, 20));
         },
         false},
    };
    // A fresh table is shown for every case, so one case closing it cannot affect the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        game::FrmHanking table;
        table.show();
        ASSERT_TRUE(table.Visible());
        c.act(table);
        EXPECT_EQ(table.Visible(), !c.closes);
    }
}

TEST_F(RankingTest, AFailedWriteIsReportedAndTheTimeCountsAsNotEntered)
{
    struct Case {
        const char *what;
        std::function<void()> prepare;
        bool fullDisk = false;
    };
    // Three ways the write can fail: a full disk during the call, a folder where the file should
    // be, and no data folder at all.
    const Case cases[] = {
        {"a file on a full disk", [this] { writeRanking({{"Ana", "900"}}); }, true},
        {"a folder in the file's place",
         [this] {
             QFile::remove(rankingPath());
             ASSERT_TRUE(QDir().mkpath(rankingPath()));
         }},
        {"no data folder", [this] { ASSERT_TRUE(QDir(dataFile(QString())).removeRecursively()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // These are taken after prepare, so the check at the end is that the failed write left
        // things exactly as prepared.
        const bool wasFile = QFileInfo(rankingPath()).isFile();
        const QByteArray before = readBytes(rankingPath());
        // Cleared per case, because each case must add exactly one message of its own.
        messages.clear();
        ModalScript dialogs;
        dialogs.then(answerName(QStringLiteral("Ana")));

        // The full disk lasts only for the call and is reset straight after, so the checks below
        // can read the file normally.
        std::optional<FullDisk> full;
        if (c.fullDisk)
            full.emplace();
        EXPECT_FALSE(form->VerificaRecords(754));
        full.reset();

        EXPECT_TRUE(dialogs.done());
        // Only the name dialog opened: after a failed write the table is not shown.
        EXPECT_EQ(dialogs.opened(), 1) << "the table must not show";
        ASSERT_EQ(messages.size(), 1);
        // The message names the file in double quotes.
        EXPECT_TRUE(messages[0].contains(QStringLiteral("\"Ranking.dat\""))) << messages[0].toStdString();
        EXPECT_EQ(QFileInfo(rankingPath()).isFile(), wasFile);
        EXPECT_EQ(readBytes(rankingPath()), before);
    }
}

TEST_F(RankingTest, ADamagedFileIsShownAndUpdatedKeepingItsValidEntries)
{
    // Junk before any section, a line that is not a key, a negative time, a line inside a section
    // that is no key, an overlong name with text after its number, a place without Tempo, and a
    // time too large for the clock.
    writeBytes(rankingPath(), "lixo antes de qualquer se\xE7\xE3o\r\n"
                              "\x01\x02\xFF\xFE=\r\n"
                              "[Ranking1]\r\nNome=Ana\r\nTempo=-20\r\n"
                              "[Ranking2]\r\nNome=Bruno\r\nTempo=300\r\nisto n\xE3o \xE9 chave\r\n"
                              "[Ranking3]\r\nNome=Um nome comprido demais para caber\r\nTempo=400 segundos\r\n"
                              "[Ranking4]\r\nNome=Carla\r\n"
                              "[Ranking5]\r\nNome=Davi\r\nTempo=99999999999999999999999999\r\n");

    // The table is read and unloaded before any update, so the first check sees the damaged file
    // as it is.
    game::FrmHanking before;
    before.show();
    const std::vector<RankingRow> shown = rankingRows(before.area());
    before.unload();
    // A negative time, one too large for the clock and a missing one show
    // as a dot.
    EXPECT_EQ(shown, (std::vector<RankingRow>{
                         {"01", ".", "Ana"},
                         {"02", "00:05:00", "Bruno"},
                         {"03", "00:06:40", "Um nome comprido demais para caber"},
                         {"04", ".", "Carla"},
                         {"05", ".", "Davi"},
                     }));

    // -20 is hard to beat, 300 beats 350, 400 does not: place 3.
    ModalScript dialogs;
    std::vector<RankingRow> table;
    dialogs.then(answerName(QStringLiteral("Novo")));
    dialogs.then(readRankingTable(table));
    // 350 seconds: -20 and 300 come before it and "400 segundos" counts as 400, after it, so Novo
    // takes place 3, shown as 00:05:50, and Davi drops off.
    EXPECT_TRUE(form->VerificaRecords(350));

    // Carla's missing Tempo reads back as an empty string, and the text after 400 is kept as it
    // stood.
    EXPECT_EQ(places(), (std::vector<Place>{{"Ana", "-20"},
                                            {"Bruno", "300"},
                                            {"Novo", "350"},
                                            {"Um nome comprido demais para caber", "400 segundos"},
                                            {"Carla", ""}}));
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[2], (RankingRow{"03", "00:05:50", "Novo"}));
    EXPECT_EQ(table[4], (RankingRow{"05", ".", "Carla"}));
    // Lines the game does not understand stay as they were.
    EXPECT_TRUE(readBytes(rankingPath()).startsWith("lixo antes de qualquer se\xE7\xE3o\r\n\x01\x02\xFF\xFE=\r\n"));
}

// Hand-edited places: an empty name, blanks inside quotes and a pair of empty quotes all show as
// "Sem Nome", and a negative, non-numeric or empty time shows as a dot.
TEST_F(RankingTest, PlacesWithABlankNameOrAnOddTimeShowInTheTablesForm)
{
    // Edited by hand; a blank name still holds its place in the ranking.
    const QByteArray bytes = "[Ranking1]\r\nNome=\r\nTempo=100\r\n"
                             "[Ranking2]\r\nNome=\"   \"\r\nTempo=200\r\n"
                             "[Ranking3]\r\nNome=Ana\r\nTempo=-5\r\n"
                             "[Ranking4]\r\nNome=''\r\nTempo=abc\r\n"
                             "[Ranking5]\r\nNome=  \r\nTempo=\r\n";
    writeBytes(rankingPath(), bytes);

    game::FrmHanking table;
    table.show();

    EXPECT_EQ(rankingRows(table.area()), (std::vector<RankingRow>{
                                             {"01", "00:01:40", "Sem Nome"},
                                             {"02", "00:03:20", "Sem Nome"},
                                             {"03", ".", "Ana"},
                                             {"04", ".", "Sem Nome"},
                                             {"05", ".", "."},
                                         }));
    // Showing the table leaves the file byte for byte as written.
    EXPECT_EQ(readBytes(rankingPath()), bytes);
}

TEST(RankingFile, LeadingNumberReadsTheNumberATextStartsWith)
{
    // The number is read as far as it goes: a leading sign and blanks are accepted, "1e3" stops
    // before the exponent and gives 1, text with no number gives 0, and 99999999999, beyond a
    // 32-bit int, comes back whole.
    const std::pair<const char *, double> cases[] = {
        {"754", 754},   {"12abc", 12},  {"  7", 7},  {"-20", -20}, {"+5", 5},     {"3.5", 3.5},
        {"abc", 0},     {"", 0},        {"-", 0},    {"1e3", 1},   {"99999999999", 99999999999.0},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(game::leadingNumber(QString::fromLatin1(text)), value) << text;
}

} // namespace
} // namespace game_test
