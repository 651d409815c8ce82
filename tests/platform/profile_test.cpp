#include "platform/profile.h"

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

static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using platform::getPrivateProfileString;
using platform::writePrivateProfileString;

class ProfileTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("jf.dat")) const { return dir.filePath(name); }

    static QByteArray bytesOf(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void put(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static QString read(const QString &file, const QString &section, const QString &key,
                        const QString &fallback = QStringLiteral("<none>"))
    {
        QString buffer;
        getPrivateProfileString(section, key, fallback, buffer, 255, file);
        return buffer;
    }

    QStringList entries() const
    {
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
    EXPECT_TRUE(writePrivateProfileString("INDICE", "palavra1", "", file));
    QCoreApplication::processEvents(); // lets the writes settle

    EXPECT_EQ(bytesOf(file), QByteArray("[Indice]\r\n"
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
    put(file, "; saved games\n"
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
        QString buffer = "junk";
        const int copied = getPrivateProfileString("Indice", c.key, c.fallback, buffer, c.size, file);
        EXPECT_EQ(buffer, c.expected) << c.key << " size " << c.size;
        EXPECT_EQ(copied, c.expected.size()) << c.key << " size " << c.size;
    }
}

TEST_F(ProfileTest, WritingKeepsWhatItDoesNotChange)
{
    const QString file = path("save.ini");
    put(file, "; saved games\n"
              "[jogo1]\n"
              "  NOME = velho \n"
              "Palavra1=CASA\n"
              "; end of the first game\n"
              "\n"
              "[jogo2]\n"
              "Tempo\n"
              "Nome=B\n");

    EXPECT_TRUE(writePrivateProfileString("Jogo1", "nome", "novo", file));
    EXPECT_TRUE(writePrivateProfileString("jogo1", "Tempo", "12,5", file));
    EXPECT_TRUE(writePrivateProfileString("jogo2", "tempo", "7", file));
    EXPECT_TRUE(writePrivateProfileString("jogo3", "Nome", "C", file));

    EXPECT_EQ(bytesOf(file), QByteArray("; saved games\r\n"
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
    put(file, "\xEF\xBB\xBF[Indice]\nPalavra1=P\xC3\xA3o\n");

    EXPECT_EQ(read(file, "Indice", "Palavra1"), QStringLiteral("Pão"));
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra2", QStringLiteral("AÇÃO"), file));
    EXPECT_EQ(bytesOf(file), QByteArray("\xEF\xBB\xBF[Indice]\r\nPalavra1=P\xC3\xA3o\r\n"
                                        "Palavra2=A\xC3\x87\xC3\x83O\r\n"));
}

TEST_F(ProfileTest, PassesTextThroughTheAnsiCodePage)
{
    const QString file = path();
    ASSERT_TRUE(writePrivateProfileString("Indice", "Palavra1", QStringLiteral("Ωmega"), file));
    ASSERT_TRUE(writePrivateProfileString("Indice", "Palavra2", QString::fromLatin1("ab\0cd", 5), file));

    EXPECT_EQ(bytesOf(file), QByteArray("[Indice]\r\nPalavra1=?mega\r\nPalavra2=ab\r\n"));
    EXPECT_EQ(read(file, "Indice", "Palavra1"), "?mega");
}

TEST_F(ProfileTest, NeverCreatesAFolder)
{
    const QString file = dir.filePath("Dados/jf.dat");
    EXPECT_FALSE(writePrivateProfileString("Indice", "Palavra1", "CASA", file));
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(read(file, "Indice", "Palavra1"), "<none>");
}

TEST_F(ProfileTest, FailsWhenAFolderStandsInPlaceOfTheFile)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("jf.dat"));
    EXPECT_FALSE(writePrivateProfileString("Indice", "Palavra1", "CASA", path()));
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_EQ(entries(), QStringList{"jf.dat"});

}

TEST_F(ProfileTest, LeavesAReadOnlyFileAlone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write read-only files";
    const QString file = path("Ranking.dat");
    put(file, "[Ranking1]\r\nTempo=754\r\n");
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
    EXPECT_EQ(read(file, "Ranking1", "Tempo"), "754");
    EXPECT_FALSE(writePrivateProfileString("Ranking1", "Tempo", "1", file));
    EXPECT_EQ(bytesOf(file), QByteArray("[Ranking1]\r\nTempo=754\r\n"));
}

TEST_F(ProfileTest, AcceptsBackslashesAndWritesThroughALink)
{
    QDir(dir.path()).mkdir("Dados");
    const QString windowsPath = QDir::toNativeSeparators(dir.path()) + "\\Dados\\jf.dat";
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra1", "CASA", windowsPath));
    EXPECT_EQ(read(dir.filePath("Dados/jf.dat"), "Indice", "Palavra1"), "CASA");

    ASSERT_TRUE(QFile::link(dir.filePath("Dados/jf.dat"), path("link.dat")));
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra2", "MESA", path("link.dat")));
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
    const Case cases[] = {
        {"longer content", [&](const QDateTime &) { put(file, "[Indice]\r\nPalavra1=OUTRA\r\n"); }},
        {"same size, later time",
         [&](const QDateTime &time) {
             put(file, "[Indice]\r\nPalavra1=NOVA\r\n");
             setTime(file, time.addSecs(5));
         }},
        {"same size and time, another file",
         [&](const QDateTime &time) {
             put(other, "[Indice]\r\nPalavra1=NOVA\r\n");
             setTime(other, time);
             ASSERT_TRUE(::rename(QFile::encodeName(other), QFile::encodeName(file)) == 0);
         }},
    };
    for (const Case &c : cases) {
        put(file, "[Indice]\r\nPalavra1=VLHA\r\n");
        const QDateTime time = QDateTime::currentDateTime().addSecs(-60);
        setTime(file, time);
        ASSERT_EQ(read(file, "Indice", "Palavra1"), "VLHA");
        c.apply(time);
        EXPECT_NE(read(file, "Indice", "Palavra1"), "VLHA") << c.change;
    }

    // A write after a change keeps the changed content.
    put(file, "[Indice]\r\nPalavra1=AAAA\r\nPalavra2=BBBB\r\n");
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra3", "CCCC", file));
    EXPECT_EQ(bytesOf(file), QByteArray("[Indice]\r\nPalavra1=AAAA\r\nPalavra2=BBBB\r\nPalavra3=CCCC\r\n"));

    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(read(file, "Indice", "Palavra1"), "<none>");
    EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra2", "DDDD", file));
    EXPECT_EQ(bytesOf(file), QByteArray("[Indice]\r\nPalavra2=DDDD\r\n"));
}

TEST_F(ProfileTest, ValuesWithLineBreaksReadBackAsTheFileHasThem)
{
    const QString file = path();
    ASSERT_TRUE(writePrivateProfileString("Indice", "Palavra1", "A\r\nPalavra2=B", file));
    EXPECT_EQ(read(file, "Indice", "Palavra1"), "A");
    EXPECT_EQ(read(file, "Indice", "Palavra2"), "B");
    ASSERT_TRUE(writePrivateProfileString("Indice", "Palavra2", "C", file));
    EXPECT_EQ(bytesOf(file), QByteArray("[Indice]\r\nPalavra1=A\r\nPalavra2=C\r\n"));
}

TEST_F(ProfileTest, ReadsAndWritesBadFilesWithoutHarm)
{
    std::mt19937 random(1234);
    QByteArray noise(256 * 1024, Qt::Uninitialized);
    for (char &b : noise)
        b = char(random() % 256);
    for (int i = 0; i < 2000; ++i) // a few lines and sections among the noise
        noise[random() % noise.size()] = "\n[]=;"[random() % 5];

    QByteArray manyLines;
    for (int i = 0; manyLines.size() < 8 * 1024 * 1024; ++i)
        manyLines += "[S" + QByteArray::number(i % 1000) + "]\nChave" + QByteArray::number(i) + "=valor\n";

    const QByteArray longValue(10000, 'v');
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"random bytes", noise},
        {"several megabytes", manyLines},
        {"a line of 10,000 characters", "[Indice]\r\nPalavra1=" + longValue + "\r\n" + longValue + "\r\n"},
        {"only a line end", "\n"},
        {"empty", ""},
    };
    for (const Case &c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        put(file, c.bytes);
        read(file, "Indice", "Palavra2");
        read(file, "S7", "Chave7");
        EXPECT_TRUE(writePrivateProfileString("Indice", "Palavra2", "CASA", file)) << c.name;
        EXPECT_EQ(read(file, "Indice", "Palavra2"), "CASA") << c.name;
        EXPECT_GE(QFileInfo(file).size(), c.bytes.size()) << c.name;
    }
    EXPECT_EQ(read(path("several megabytes"), "S7", "Chave7"), "valor");
    EXPECT_EQ(read(path("a line of 10,000 characters"), "Indice", "Palavra1"), QString(254, 'v'));
}

// The writer runs in a child process that is killed at random moments; the
// file must always be one of the complete versions.
TEST_F(ProfileTest, AKilledWriterLeavesACompleteFile)
{
    const QString file = path();
    for (int i = 0; i <= 520; ++i)
        ASSERT_TRUE(writePrivateProfileString("Indice", "Palavra" + QString::number(i), "INICIO", file));

    std::mt19937 random(99);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; ++n)
                writePrivateProfileString("Indice", "Palavra" + QString::number(n % 521),
                                          QString(n % 30 + 1, QLatin1Char(char('A' + n % 26))), file);
        }
        ::usleep(200 + random() % 5000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const QList<QByteArray> lines = bytesOf(file).split('\n');
        ASSERT_EQ(lines.size(), 523) << "round " << round;
        EXPECT_EQ(lines.first(), "[Indice]\r");
        EXPECT_TRUE(lines.last().isEmpty());
        for (int i = 0; i <= 520; ++i)
            ASSERT_TRUE(lines[i + 1].startsWith("Palavra" + QByteArray::number(i) + "=")
                        && lines[i + 1].endsWith('\r'))
                << "round " << round << ": " << lines[i + 1].constData();
    }
}

} // namespace
