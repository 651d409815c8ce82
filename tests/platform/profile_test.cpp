/*
 * These tests exercise platform's profile functions on files in a fresh temporary folder for each
 * test, comparing the exact bytes of written files and the strings read back. They cover the
 * layout of written files (CRLF line ends, Windows-1252 text unless a UTF-8 byte-order mark is
 * present), lenient reading of hand-made files, truncation to the caller's buffer, keeping
 * untouched lines, rereading files that change on disk, and a one-megabyte size limit. Other tests
 * check the replacement through a temporary file, fsync and rename, which file_calls records or
 * fails. They also check removing temporary files left by dead processes, and that a file stays
 * whole when a forked writer is killed.
 */
#include "platform/profile.h"
#include "support/file_calls.h"
#include "support/files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// googletest uses this to print a QString as quoted text in failure messages instead of as raw
// bytes.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using platform::getPrivateProfileString;
using platform::writePrivateProfileString;

class ProfileTest : public ::testing::Test {
protected:
    // Every file lives in this test's own temporary folder, which is removed with its contents
    // when the fixture is destroyed.
    QString path(const QString &name = QStringLiteral("jf.dat")) const { return dir.filePath(name); }

    static QString read(const QString &file, const QString &section, const QString &key,
                        const QString &fallback = QStringLiteral("<none>"))
    {
        QString buffer;
        getPrivateProfileString(section, key, fallback, buffer, 255, file);
        return buffer;
    }

    QStringList entries() const
    {
        // Hidden entries are included so that a leftover ".name.pid.tmp" file shows up in the
        // list.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

TEST_F(ProfileTest, WritesSectionsAndKeysInOrderWithCrLfAndWindows1252)
{
    const QString file = path();
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra1", "CASA", file));
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra2", QStringLiteral("AÇÃO"), file));
    EXPECT_TRUE(writePrivateProfileString("jogo1", "Nome", "Sem nome 1", file));
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra3", "x", file));
    // The section and key match without regard to case, so this empties the existing Palavra1 and
    // keeps the file's own spelling of both names.
    EXPECT_TRUE(writePrivateProfileString("INDICE", "palavra1", "", file));
    QCoreApplication::processEvents(); // lets the writes settle

    // A new key goes after the last key of its section. A new section is added at the end, after a
    // blank line. "AÇÃO" is stored as the single Windows-1252 bytes C7 and C3.
    EXPECT_EQ(readBytes(file), QByteArray("[Indice]\r\n"
                                        "Palavra1=\r\n"
                                        "Palavra2=A\xC7\xC3O\r\n"
                                        "Palavra3=x\r\n"
                                        "\r\n"
                                        "[jogo1]\r\n"
                                        "Nome=Sem nome 1\r\n"));
    EXPECT_EQ(read(file, "Indice", "Palavra2"), QStringLiteral("AÇÃO"));
    EXPECT_EQ(entries(), QStringList{"jf.dat"}); // no temporary file left behind
}

TEST_F(ProfileTest, ReadsAHandMadeFile)
{
    const QString file = path("save.ini");
    // Each quirk in this text is read by one of the cases below: comments, a key before any
    // section, LF and CRLF line ends, padding, quotes, a repeated section, a header with tabs and
    // trailing text, and a last line without a line end.
    writeBytes(file, "; saved games\n"
              "stray=before any section\n"
              "[jogo1]\n"
              "  Nome =   \"Ana Maria\"  \n"
              "palavra1='P\xE3o'\n"
              "Palavra2 = \"unbalanced\n"
              "Palavra3 = \"\"twice\"\"\n"
              "Palavra4=\"x'\n"
              "Palavra5 = a = b\n"
              "Palavra6 =\n"
              "Palavra7\n"
              ";Palavra8=comment\n"
              "Palavra1=second of the name\n"
              "\t[ A\xC7\xC3O ] trailing text\n"
              "\xC9POCA=1999\n"
              "[jogo1]\n"
              "Tempo=in a repeated section\n"
              "[Ranking1]\r\n"
              "Nome=Ana           \r\n"
              "Tempo=754");

    struct Case {
        const char *section;
        QString key;
        QString expected;
    };
    // Names and values are trimmed of surrounding blanks. One matching pair of single or double
    // quotes is removed, and a lone or mismatched quote is kept. Only the first "=" splits a line.
    // Non-ASCII names match without regard to case, as "ação" and "época" do.
    const Case cases[] = {
        {"jogo1", "Nome", "Ana Maria"},
        {"JOGO1", "NOME", "Ana Maria"},
        {"jogo1", "Palavra1", QStringLiteral("Pão")}, // the first of two keys of that name
        {"jogo1", "Palavra2", "\"unbalanced"},
        {"jogo1", "Palavra3", "\"twice\""},            // one pair of quotes only
        {"jogo1", "Palavra4", "\"x'"},
        {"jogo1", "Palavra5", "a = b"},
        {"jogo1", "Palavra6", ""},                     // empty value, not the default
        {"jogo1", "Palavra7", ""},                     // a key without "="
        {"jogo1", "Tempo", "<none>"},                  // only the first section of a name counts
        {"jogo1", "stray", "<none>"},
        {"jogo1", ";Palavra8", "<none>"},
        {"ação", QStringLiteral("época"), "1999"},
        {"Ranking1", "Nome", "Ana"},
        {"Ranking1", "Tempo", "754"},                  // last line without a line end
        {"Ranking2", "Nome", "<none>"},
    };
    // Each case reports its section and key, so a failure names the entry that failed.
    for (const Case &c : cases)
        EXPECT_EQ(read(file, QString::fromUtf8(c.section), c.key), c.expected)
            << c.section << " / " << c.key.toStdString();
}

TEST_F(ProfileTest, CopiesAtMostOneCharacterLessThanTheBuffer)
{
    const QString file = path();
    const QString longValue = QString(300, QLatin1Char('w'));
    ASSERT_TRUE(writePrivateProfileString("Indice", "Longa", longValue, file));
    ASSERT_TRUE(writePrivateProfileString("Indice", "Citada", "\"" + longValue + "\"", file));
    ASSERT_TRUE(writePrivateProfileString("Indice", "Vazia", "", file));

    struct Case {
        const char *key;
        const char *fallback;
        int size;
        QString expected;
    };
    // A buffer of n holds at most n - 1 characters. 300 characters in a buffer of 255 give 254,
    // and the quoted value loses its quotes before being cut. A fallback is cut the same way:
    // "padrao" in a buffer of 4 gives "pad".
    const Case cases[] = {
        {"Longa", "", 255, longValue.left(254)},
        {"Citada", "", 255, longValue.left(254)},
        {"Longa", "", 1, ""},
        {"Longa", "", 0, ""},
        {"Vazia", "padrao", 255, ""},
        {"Falta", "padrao", 255, "padrao"},
        {"Falta", "padrao", 4, "pad"},
    };
    for (const Case &c : cases) {
        // Starting from "junk" shows that the buffer is always replaced, even when nothing is
        // copied.
        QString buffer = "junk";
        const int copied = getPrivateProfileString("Indice", c.key, c.fallback, buffer, c.size, file);
        EXPECT_EQ(buffer, c.expected) << c.key << " size " << c.size;
        // The return value is the number of characters copied, so it is 0 for a buffer of 0 or 1.
        EXPECT_EQ(copied, c.expected.size()) << c.key << " size " << c.size;
    }
}

TEST_F(ProfileTest, WritingKeepsWhatItDoesNotChange)
{
    const QString file = path("save.ini");
    writeBytes(file, "; saved games\n"
              "[jogo1]\n"
              "  NOME = velho \n"
              "Palavra1=CASA\n"
              "; end of the first game\n"
              "\n"
              "[jogo2]\n"
              "Tempo\n"
              "Nome=B\n");

    // A key that is found keeps its spelling, but its line is rewritten without padding, so "
    // NOME = velho " becomes "NOME=novo".
    EXPECT_TRUE(writePrivateProfileString("Jogo1", "nome", "novo", file));
    EXPECT_TRUE(writePrivateProfileString("jogo1", "Tempo", "12,5", file));
    EXPECT_TRUE(writePrivateProfileString("jogo2", "tempo", "7", file));
    EXPECT_TRUE(writePrivateProfileString("jogo3", "Nome", "C", file));

    // Comments and blank lines stay where they were. The new Tempo of jogo1 goes after Palavra1,
    // before the comment that follows it. "Tempo" without "=" becomes "Tempo=7". Every line end
    // becomes CRLF.
    EXPECT_EQ(readBytes(file), QByteArray("; saved games\r\n"
                                        "[jogo1]\r\n"
                                        "NOME=novo\r\n"
                                        "Palavra1=CASA\r\n"
                                        "Tempo=12,5\r\n"
                                        "; end of the first game\r\n"
                                        "\r\n"
                                        "[jogo2]\r\n"
                                        "Tempo=7\r\n"
                                        "Nome=B\r\n"
                                        "\r\n"
                                        "[jogo3]\r\n"
                                        "Nome=C\r\n"));
}

TEST_F(ProfileTest, KeepsAUtf8FileUtf8)
{
    const QString file = path();
    // The file starts with the UTF-8 byte-order mark, so its text is read as UTF-8, not as
    // Windows-1252.
    writeBytes(file, "\xEF\xBB\xBF[Indice]\nPalavra1=P\xC3\xA3o\n");

    EXPECT_EQ(read(file, "Indice", "Palavra1"), QStringLiteral("Pão"));
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra2", QStringLiteral("AÇÃO"), file));
    // The mark stays in place, and the new value is written as UTF-8, each accented letter as two
    // bytes.
    EXPECT_EQ(readBytes(file), QByteArray("\xEF\xBB\xBF[Indice]\r\nPalavra1=P\xC3\xA3o\r\n"
                                        "Palavra2=A\xC3\x87\xC3\x83O\r\n"));
}

TEST_F(ProfileTest, PassesTextThroughTheAnsiCodePage)
{
    const QString file = path();
    ASSERT_TRUE(writePrivateProfileString("Indice", "Palavra1", QStringLiteral("Ωmega"), file));
    ASSERT_TRUE(writePrivateProfileString("Indice", "Palavra2", QString::fromLatin1("ab\0cd", 5), file));

    // "Ω" has no Windows-1252 byte and becomes "?". The NUL character ends the value, so only "ab"
    // is written.
    EXPECT_EQ(readBytes(file), QByteArray("[Indice]\r\nPalavra1=?mega\r\nPalavra2=ab\r\n"));
    EXPECT_EQ(read(file, "Indice", "Palavra1"), "?mega");
}

TEST_F(ProfileTest, NeverCreatesAFolder)
{
    const QString file = dir.filePath("Dados/jf.dat");
    // The missing Dados folder is never made, so the write fails and the test folder stays empty.
    EXPECT_FALSE(writePrivateProfileString("Indice", "Palavra1", "CASA", file));
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(read(file, "Indice", "Palavra1"), "<none>");
}

TEST_F(ProfileTest, FailsWhenAFolderStandsInPlaceOfTheFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("jf.dat"));
    // The folder standing in place of the file is neither replaced nor removed, and no temporary
    // file is left beside it.
    EXPECT_FALSE(writePrivateProfileString("Indice", "Palavra1", "CASA", path()));
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_EQ(entries(), QStringList{"jf.dat"});

}

// Root may write even a read-only file; a folder in the way stops everyone.
TEST_F(ProfileTest, LeavesTheFileAsItWasWhenItCannotBeWritten)
{
    const QString file = path("Ranking.dat");
    writeBytes(file, "[Ranking1]\r\nTempo=754\r\n");
    // A folder takes the name that this process's temporary file would get,
    // ".Ranking.dat.<pid>.tmp", so the new file can't be created with either durability.
    ASSERT_TRUE(QDir(dir.path()).mkdir(".Ranking.dat." + QString::number(::getpid()) + ".tmp"));

    for (platform::Durability durability : {platform::Durability::Synced, platform::Durability::Unsynced})
        EXPECT_FALSE(platform::writePrivateProfileStrings({{"Ranking1", "Tempo", "1"}}, file, durability));
    // The failed writes leave the old file, byte for byte, and a read still gets the old value.
    EXPECT_EQ(readBytes(file), QByteArray("[Ranking1]\r\nTempo=754\r\n"));
    EXPECT_EQ(read(file, "Ranking1", "Tempo"), "754");
}

TEST_F(ProfileTest, AcceptsBackslashesAndWritesThroughALink)
{
    QDir(dir.path()).mkdir("Dados");
    const QString windowsPath = QDir::toNativeSeparators(dir.path()) + "\\Dados\\jf.dat";
    // Backslashes are taken as folder separators, so this Windows-style path names Dados/jf.dat.
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra1", "CASA", windowsPath));
    EXPECT_EQ(read(dir.filePath("Dados/jf.dat"), "Indice", "Palavra1"), "CASA");

    ASSERT_TRUE(QFile::link(dir.filePath("Dados/jf.dat"), path("link.dat")));
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra2", "MESA", path("link.dat")));
    // Writing through the link replaces the file it points to and leaves the link itself a link.
    EXPECT_TRUE(QFileInfo(path("link.dat")).isSymLink());
    EXPECT_EQ(read(dir.filePath("Dados/jf.dat"), "Indice", "Palavra2"), "MESA");
}

TEST_F(ProfileTest, RereadsAFileChangedBehindItsBack)
{
    const QString file = path();
    const QString other = path("other.dat");
    const auto setTime = [](const QString &name, const QDateTime &time) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    };

    struct Case {
        const char *change;
        std::function<void(const QDateTime &)> apply;
    };
    // Each case changes the file in one way: its size, its modification time at the same size, and
    // finally a different file renamed over it with the same size and time. A read must notice
    // each change and not return the earlier content.
    const Case cases[] = {
        {"longer content", [&](const QDateTime &) { writeBytes(file, "[Indice]\r\nPalavra1=OUTRA\r\n"); }},
        {"same size, later time",
         [&](const QDateTime &time) {
             writeBytes(file, "[Indice]\r\nPalavra1=NOVA\r\n");
             setTime(file, time.addSecs(5));
         }},
        {"same size and time, another file",
         [&](const QDateTime &time) {
             writeBytes(other, "[Indice]\r\nPalavra1=NOVA\r\n");
             setTime(other, time);
             ASSERT_TRUE(::rename(QFile::encodeName(other), QFile::encodeName(file)) == 0);
         }},
    };
    for (const Case &c : cases) {
        writeBytes(file, "[Indice]\r\nPalavra1=VLHA\r\n");
        // The starting time is a minute in the past, so the "later time" case can move it forward
        // five seconds and still not be in the future.
        const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
        setTime(file, time);
        ASSERT_EQ(read(file, "Indice", "Palavra1"), "VLHA");
        c.apply(time);
        EXPECT_NE(read(file, "Indice", "Palavra1"), "VLHA") << c.change;
    }

    // A write after a change keeps the changed content.
    writeBytes(file, "[Indice]\r\nPalavra1=AAAA\r\nPalavra2=BBBB\r\n");
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra3", "CCCC", file));
    EXPECT_EQ(readBytes(file), QByteArray("[Indice]\r\nPalavra1=AAAA\r\nPalavra2=BBBB\r\nPalavra3=CCCC\r\n"));

    // Once the file is removed, a read falls back to the default, and the next write creates the
    // file anew with only the new section and key.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(read(file, "Indice", "Palavra1"), "<none>");
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra2", "DDDD", file));
    EXPECT_EQ(readBytes(file), QByteArray("[Indice]\r\nPalavra2=DDDD\r\n"));
}

// No write splits a line of the file: a value loses its line breaks, and a
// section or key name holding one is refused.
TEST_F(ProfileTest, NoWriteBreaksALineOfTheFile)
{
    const QByteArray start = "[jogo3]\r\nNome=Velho\r\nTempo=10\r\n\r\n[jogo4]\r\nNome=Quarto\r\nTempo=20\r\n";
    const auto withName = [&](const QByteArray &line) {
        QByteArray bytes = start;
        return bytes.replace("Nome=Velho", line);
    };
    struct Case {
        const char *what;
        QString value;
        QByteArray line;
    };
    // CR, LF and CRLF are dropped from a value wherever they stand, so neither "[jogo4]" nor
    // "Tempo=99" can begin a line of its own. Other printable text, including quotes, "=", ";",
    // brackets and a tab, is written unchanged, with "é" as the byte E9.
    const Case cases[] = {
        {"CR LF", "A\r\n[jogo4]", "Nome=A[jogo4]"},
        {"LF", "A\n[jogo4]", "Nome=A[jogo4]"},
        {"CR", "A\r[jogo4]", "Nome=A[jogo4]"},
        {"several, around a key", "\n\rTempo=99\r\n\r\n", "Nome=Tempo=99"},
        {"only line breaks", "\r\n\n\r", "Nome="},
        {"printable text, byte for byte", QStringLiteral(" 'Zé' = [x] ; \"y\"\t"),
         "Nome= 'Z\xE9' = [x] ; \"y\"\t"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString one = path("one.ini");
        const QString batch = path("batch.ini");
        writeBytes(one, start);
        writeBytes(batch, start);
        ASSERT_TRUE(writePrivateProfileString("jogo3", "Nome", c.value, one));
        ASSERT_TRUE(platform::writePrivateProfileStrings({{"jogo3", "Nome", c.value}, {"jogo3", "Tempo", "11"}}, batch));
        EXPECT_EQ(readBytes(one), withName(c.line));
        // The batch writes the same Nome line as the single write and also changes Tempo from 10
        // to 11.
        EXPECT_EQ(readBytes(batch), withName(c.line).replace("Tempo=10", "Tempo=11"));
        // The expected read comes from profileValueAsRead, since reading can trim or unquote a
        // value that was written byte for byte.
        EXPECT_EQ(read(one, "jogo3", "Nome"), platform::profileValueAsRead(c.value));
        EXPECT_EQ(read(one, "jogo4", "Nome"), "Quarto");
        EXPECT_EQ(read(batch, "jogo4", "Tempo"), "20");
    }

    const QString file = path("names.ini");
    writeBytes(file, start);
    const platform::ProfileValue badNames[] = {
        {"jogo3\r\n[jogo4]", "Nome", "A"},
        {"jogo\n3", "Nome", "A"},
        {"jogo3", "Nome\r\n[jogo4]\r\nNome", "A"},
        {"jogo3", "No\rme", "A"},
    };
    for (const platform::ProfileValue &v : badNames) {
        SCOPED_TRACE(v.section.toStdString() + " / " + v.key.toStdString());
        EXPECT_FALSE(writePrivateProfileString(v.section, v.key, v.value, file));
        // A batch holding one bad name writes none of its values, not even the valid Tempo change,
        // and the file stays exactly as it was.
        EXPECT_FALSE(platform::writePrivateProfileStrings({{"jogo3", "Tempo", "12"}, v}, file));
        EXPECT_EQ(readBytes(file), start);
    }
}

TEST_F(ProfileTest, ReadsAndWritesBadFilesWithoutHarm)
{
    // A fixed seed makes the noise the same on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    for (char &b : noise)
        b = char(random() % 256);
    for (int i = 0; i < 2000; ++i) // a few lines and sections among the noise
        noise[random() % noise.size()] = "\n[]=;"[random() % 5];

    QByteArray manyLines;
    // Lines are added until the file reaches 768 KiB, under the one-megabyte limit, with section
    // names S0 to S999 used again and again.
    for (int i = 0; manyLines.size() < 768 * 1024; ++i)
        manyLines += "[S" + QByteArray::number(i % 1000) + "]\nChave" + QByteArray::number(i) + "=valor\n";

    const QByteArray longValue(10000, 'v');
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"random bytes", noise},
        {"three quarters of a megabyte", manyLines},
        {"a line of 10,000 characters", "[Indice]\r\nPalavra1=" + longValue + "\r\n" + longValue + "\r\n"},
        {"a line of 10,000 characters without an end", "[Indice]\r\nPalavra1=" + longValue},
        {"zero bytes inside a value", QByteArray("[Indice]\r\nPalavra1=A\0B\r\nPalavra3=C\r\n", 36)},
        {"only a line end", "\n"},
        {"empty", ""},
    };
    for (const Case &c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        writeBytes(file, c.bytes);
        read(file, "Indice", "Palavra2");
        read(file, "S7", "Chave7");
        EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra2", "CASA", file)) << c.name;
        EXPECT_EQ(read(file, "Indice", "Palavra2"), "CASA") << c.name;
        // The write only adds Palavra2. Every byte already in the file is kept, so the file never
        // shrinks.
        EXPECT_GE(QFileInfo(file).size(), c.bytes.size()) << c.name;
    }
    EXPECT_EQ(read(path("three quarters of a megabyte"), "S7", "Chave7"), "valor");
    // A 10,000-character value comes back cut to the 254 characters that read's buffer holds.
    EXPECT_EQ(read(path("a line of 10,000 characters"), "Indice", "Palavra1"), QString(254, 'v'));
    EXPECT_EQ(read(path("a line of 10,000 characters without an end"), "Indice", "Palavra1"), QString(254, 'v'));
    // Reading keeps the characters after a NUL inside a value, and the next line, Palavra3, is
    // still found.
    EXPECT_EQ(read(path("zero bytes inside a value"), "Indice", "Palavra1"), QString::fromLatin1("A\0B", 3));
    EXPECT_EQ(read(path("zero bytes inside a value"), "Indice", "Palavra3"), "C");
}

// A profile file holds a few hundred short values; a larger one is damaged.
TEST_F(ProfileTest, AFileLargerThanOneMegabyteReadsAsUnreadableAndIsNotWritten)
{
    const qint64 limit = qint64(1) << 20;
    const QByteArray start = "[Indice]\r\nPalavra1=CASA\r\n";
    // padded(size) builds a file of exactly size bytes: the 25-byte start, then size - 27
    // semicolons, then CRLF. For the limit of 1048576 bytes that is 25 + 1048549 + 2.
    const auto padded = [&](qint64 size) { return start + QByteArray(size - start.size() - 2, ';') + "\r\n"; };

    const QString atLimit = path("at the limit.dat");
    writeBytes(atLimit, padded(limit));
    EXPECT_EQ(read(atLimit, "Indice", "Palavra1"), "CASA");
    // "MESA" has the length of "CASA", so the file stays at exactly the limit and can still be
    // written.
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra1", "MESA", atLimit));
    EXPECT_EQ(read(atLimit, "Indice", "Palavra1"), "MESA");
    // A write that would take it past the limit would never read back.
    for (const QList<platform::ProfileValue> &values :
         {QList<platform::ProfileValue>{{"Indice", "Palavra1", "MESAS"}},
          QList<platform::ProfileValue>{{"Indice", "Palavra1", "SOL"}, {"Indice", "Palavra2", "LUA"}}}) {
        // "MESAS" would add one byte. "SOL" saves one byte, but "Palavra2=LUA" with its CRLF adds
        // 14, a net 13. Either would pass the limit, so the whole batch is refused and the file
        // keeps its size.
        EXPECT_FALSE(platform::writePrivateProfileStrings(values, atLimit));
        EXPECT_EQ(QFileInfo(atLimit).size(), limit);
        EXPECT_EQ(read(atLimit, "Indice", "Palavra1"), "MESA");
        EXPECT_EQ(read(atLimit, "Indice", "Palavra2"), "<none>");
    }

    struct Case {
        const char *name;
        std::function<void(const QString &)> make;
    };
    const Case cases[] = {
        {"one byte over", [&](const QString &file) { writeBytes(file, padded(limit + 1)); }},
        {"sparse, 40 GB",
         [&](const QString &file) {
             writeBytes(file, start);
             // truncate makes the file 40 GiB long without writing those bytes, so only its size
             // exceeds the limit.
             ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), qint64(40) << 30), 0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        c.make(file);
        const qint64 size = QFileInfo(file).size();
        EXPECT_EQ(read(file, "Indice", "Palavra1"), "<none>");
        EXPECT_FALSE(writePrivateProfileString("Indice", "Palavra1", "MESA", file));
        EXPECT_EQ(QFileInfo(file).size(), size);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The refused write left the start of the file untouched.
        EXPECT_EQ(f.read(start.size()), start);
    }
}

// Several values written in one replacement give the file that writing them
// one by one gives.
TEST_F(ProfileTest, ABatchOfValuesWritesWhatSingleWritesWrite)
{
    const QByteArray handMade = "; jogos\r\n"
                                "[jogo1]\r\n"
                                "  NOME = velho \r\n"
                                "Tempo\r\n"
                                "; fim do jogo 1\r\n"
                                "\r\n"
                                "[jogo2]\r\n"
                                "Nome=B\r\n"
                                "[jogo1]\r\n"
                                "Palavra1=repetida\r\n"
                                "[Ranking1]\r\n"
                                "Nome=Ana";
    // The values cover case-insensitive matches, a key set twice, new sections, a value holding a
    // line break, a section name containing "]" and a key containing "=". Only a line break in a
    // section or key name is refused.
    const QList<platform::ProfileValue> values = {
        {"Jogo1", "nome", "novo"},
        {"jogo1", "Palavra1", "CASA"},
        {"jogo3", "Nome", "C"},
        {"jogo2", "Tempo", "7"},
        {"ranking1", "Tempo", "754"},
        {"JOGO1", "PALAVRA1", "MESA"},
        {"jogo3", "Tempo", "1,5"},
        {"jogo4", "Nome", "D"},
        {"jogo2", "Dica1", "linha\r\nPartida=sim"},
        {"jogo2", "Partida", "nao"},
        {"jogo1", "Tempo", ""},
        {"jogo5]", "x=y", "z"},
        {"jogo4", "Tempo", "2"},
    };
    // The batch runs on the hand-made text, on an empty file, and on a UTF-8 file with LF line
    // ends.
    const QByteArray starts[] = {handMade, QByteArray(), QByteArray("\xEF\xBB\xBF[jogo1]\nNome=A\n\n")};
    for (const QByteArray &start : starts) {
        SCOPED_TRACE(start.toStdString());
        const QString one = path("one by one.ini");
        const QString batch = path("batch.ini");
        writeBytes(one, start);
        writeBytes(batch, start);
        for (const platform::ProfileValue &v : values)
            ASSERT_TRUE(writePrivateProfileString(v.section, v.key, v.value, one));
        ASSERT_TRUE(platform::writePrivateProfileStrings(values, batch));
        EXPECT_EQ(readBytes(batch), readBytes(one));
    }
}

// save.ini and Ranking.dat must survive a power cut: the new file reaches the
// disk before it takes the old one's place, and its name after.
TEST_F(ProfileTest, ASyncedWriteFlushesTheFileBeforeAndTheFolderAfterTheReplacement)
{
    const QString file = path("save.ini");
    const QByteArray folder = QFile::encodeName(dir.path());
    // The temporary file sits in the same folder as the target, under ".save.ini.<pid>.tmp", so
    // that rename can put it in the target's place.
    const QByteArray temp = folder + "/.save.ini." + QByteArray::number(::getpid()) + ".tmp";
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "over an existing file" : "a new file");
        file_calls::startRecording();
        ASSERT_TRUE(writePrivateProfileString("jogo1", "Nome", exists ? "B" : "A", file));
        const QList<file_calls::Call> calls = file_calls::stopRecording();
        // Exactly three recorded calls, in this order: fsync of the temporary file, the rename
        // onto save.ini, then fsync of the folder.
        ASSERT_EQ(calls.size(), 3);
        EXPECT_EQ(calls[0].name + ' ' + calls[0].path, "fsync " + temp);
        EXPECT_TRUE(calls[1].name.startsWith("rename")) << calls[1].name.constData();
        EXPECT_EQ(calls[1].path, QFile::encodeName(file));
        EXPECT_EQ(calls[2].name + ' ' + calls[2].path, "fsync " + folder);
    }

    // A folder that cannot be flushed fails the write, although the new file
    // is already in place.
    file_calls::failFsyncOf(folder);
    EXPECT_FALSE(writePrivateProfileString("jogo1", "Nome", "C", file));
    // An empty path clears the failure, so later writes flush the folder again.
    file_calls::failFsyncOf({});
    EXPECT_EQ(read(file, "jogo1", "Nome"), "C");
    // The failed write still left no temporary file behind.
    EXPECT_EQ(entries(), QStringList{"save.ini"});

    // The used-words list may lose its last recording: nothing is flushed.
    file_calls::startRecording();
    ASSERT_TRUE(platform::writePrivateProfileStrings({{"Indice", "Palavra1", "CASA"}}, path(),
                                                     platform::Durability::Unsynced));
    // Lets the write settle before the recording stops, as in the first test.
    QCoreApplication::processEvents();
    for (const file_calls::Call &call : file_calls::stopRecording())
        EXPECT_NE(call.name, "fsync") << call.path.constData();
    EXPECT_EQ(read(path(), "Indice", "Palavra1"), "CASA");
}

// A process killed while it wrote leaves its temporary file; the first write
// of that file by a later process removes those of processes that are gone,
// and nothing else, reading the folder once for each file it writes.
TEST_F(ProfileTest, TheFirstWriteOfAFileRemovesItsTemporaryFilesOfKilledProcesses)
{
    // The child exits at once and is reaped, so its pid belongs to a process that is gone. The
    // parent of this test process is still alive.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const QString dead = QString::number(gone);
    const QString alive = QString::number(::getppid());

    const QStringList left = {".Ranking.dat." + dead + ".tmp"};
    // The kept names differ from the removed one in a single way: a live pid, a pid that is not a
    // number, an empty pid, no leading dot, another ending, an extra prefix, or another file's
    // name. A folder with the matching name is also kept.
    const QStringList kept = {".Ranking.dat." + alive + ".tmp",
                              ".Ranking.dat.abc.tmp",
                              ".Ranking.dat..tmp",
                              "Ranking.dat." + dead + ".tmp",
                              ".Ranking.dat." + dead + ".bak",
                              ".outro.Ranking.dat." + dead + ".tmp",
                              ".save.ini." + dead + ".tmp",
                              ".jf.dat." + dead + ".tmp",
                              ".tmp",
                              "Ranking.dat"};
    for (const QString &name : left + kept)
        writeBytes(path(name), "[Ranking1]\r\nTempo=754\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir(".Dados." + dead + ".tmp"));

    ASSERT_TRUE(writePrivateProfileString("Ranking1", "Tempo", "1", path("Ranking.dat")));

    QStringList expected = kept + QStringList{".Dados." + dead + ".tmp"};
    expected.sort();
    QStringList found = entries();
    found.sort();
    EXPECT_EQ(found, expected);

    // Later writes of the file do not read the folder again.
    const long opened = file_calls::foldersOpened();
    ASSERT_TRUE(writePrivateProfileString("Ranking1", "Tempo", "2", path("Ranking.dat")));
    // The folder was read on the first write of Ranking.dat in this process, so later writes of
    // that file don't open it again.
    EXPECT_EQ(file_calls::foldersOpened(), opened);
}

// The writer runs in a child process that is killed at moments drawn from a
// fixed seed: just before one of its calls that write, flush, replace or
// remove a file. The file must always be one of the complete versions, and
// the next write removes what the killed writers left.
TEST_F(ProfileTest, AKilledWriterLeavesACompleteFile)
{
    const QString file = path();
    QList<platform::ProfileValue> start;
    // The start is 521 keys, Palavra0 to Palavra520, each holding "INICIO".
    for (int i = 0; i <= 520; ++i)
        start.append({"Indice", "Palavra" + QString::number(i), "INICIO"});
    ASSERT_TRUE(platform::writePrivateProfileStrings(start, file));

    std::mt19937 random(99);
    for (int round = 0; round < 20; ++round) {
        // The seed 99 fixes the call, numbered 1 to 40, before which each round's child is killed.
        const long call = long(random() % 40) + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            file_calls::killBeforeCall(call);
            // Many writes alternate between Synced and Unsynced and vary the length of a value, so
            // the kill can fall during either kind of write.
            for (int n = 0; n < 100000; ++n)
                platform::writePrivateProfileStrings(
                    {{"Indice", "Palavra" + QString::number(n % 521),
                      QString(n % 30 + 1, QLatin1Char(char('A' + n % 26)))}},
                    file, n % 2 ? platform::Durability::Synced : platform::Durability::Unsynced);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must end by SIGKILL, which shows it was killed during a write and did not
        // finish the loop.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        const QList<QByteArray> lines = readBytes(file).split('\n');
        // 523 pieces: the section header, the 521 key lines, and the empty piece after the last
        // LF. Every key line must be whole and end with CR.
        ASSERT_EQ(lines.size(), 523) << "round " << round;
        EXPECT_EQ(lines.first(), "[Indice]\r");
        EXPECT_TRUE(lines.last().isEmpty());
        for (int i = 0; i <= 520; ++i)
            ASSERT_TRUE(lines[i + 1].startsWith("Palavra" + QByteArray::number(i) + "=")
                        && lines[i + 1].endsWith('\r'))
                << "round " << round << ": " << lines[i + 1].constData();
    }

    // The next process that writes the file clears what the killed ones left.
    const pid_t next = ::fork();
    ASSERT_GE(next, 0);
    // A separate process writes the file once, and the folder must then hold jf.dat alone, so
    // every temporary file that a killed writer left is gone.
    if (next == 0)
        ::_exit(writePrivateProfileString("Indice", "Palavra0", "FIM", file) ? 0 : 1);
    int status = 0;
    ::waitpid(next, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(entries(), QStringList{"jf.dat"});
}

} // namespace
