// Reading the word-and-clue file "Perguntas.tes": fixed 76-byte records of
// blank-padded Windows-1252 text, at most 3000 of them.

#include "game_fixture.h"

#include <QFileInfo>

#include <vector>

namespace game_test {
namespace {

using game::CarregaLista;
using game::Perguntas;
using game::TotalPerguntas;

QByteArray records(int count)
{
    QByteArray bytes;
    for (int n = 1; n <= count; ++n)
        bytes += wordRecord("W" + QByteArray::number(n), "Clue " + QByteArray::number(n));
    return bytes;
}

class WordListTest : public GameTest {};

struct CountCase {
    const char *name;
    QByteArray bytes;
    int expected;
};

TEST_F(WordListTest, CountsWholeRecordsUpToThreeThousand)
{
    const std::vector<CountCase> cases = {
        {"empty file", QByteArray(), 0},
        {"one byte short of a record", records(1).left(75), 0},
        {"one record", records(1), 1},
        {"five records and 40 stray bytes", records(5) + QByteArray(40, 'x'), 5},
        {"exactly 3000 records", records(3000), 3000},
        {"3005 records", records(3005), 3000},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.name);
        writeWordFile(c.bytes);
        ASSERT_TRUE(CarregaLista());
        EXPECT_EQ(TotalPerguntas, c.expected);
        if (c.expected > 0) {
            EXPECT_EQ(Perguntas.Palavra[1], QStringLiteral("W1"));
            EXPECT_EQ(Perguntas.Dica[1], QStringLiteral("Clue 1"));
            const QString last = QString::number(c.expected);
            EXPECT_EQ(Perguntas.Palavra[c.expected], QStringLiteral("W") + last);
            EXPECT_EQ(Perguntas.Dica[c.expected], QStringLiteral("Clue ") + last);
        }
        // Reading never changes the file.
        EXPECT_EQ(readBytes(programFile(game::ArquivoPerguntas)), c.bytes);
    }
}

struct FieldCase {
    const char *name;
    QByteArray word;
    QByteArray clue;
    QString expectedWord;
    QString expectedClue;
};

TEST_F(WordListTest, TrimsOuterBlanksKeepsInnerOnesAndDecodesWindows1252)
{
    const std::vector<FieldCase> cases = {
        {"blanks around", "  CASA", "   Lugar onde se mora  ", QStringLiteral("CASA"),
         QStringLiteral("Lugar onde se mora")},
        {"blanks inside", " BEM  VINDO ", "a  b", QStringLiteral("BEM  VINDO"), QStringLiteral("a  b")},
        {"fields filled to the end", "ABCDEFGHIJKLMNO", QByteArray(60, 'z'),
         QStringLiteral("ABCDEFGHIJKLMNO"), QString(60, QLatin1Char('z'))},
        {"blank fields", "", "", QString(), QString()},
        {"Windows-1252 letters", "A\xC7\xC3O", "Cora\xE7\xE3o, p\xE9 e \x80", QStringLiteral("AÇÃO"),
         QStringLiteral("Coração, pé e €")},
        {"other blank-like bytes stay", "\tCASA", "x\t", QStringLiteral("\tCASA"), QStringLiteral("x\t")},
    };
    QByteArray bytes;
    for (const FieldCase &c : cases)
        bytes += wordRecord(c.word, c.clue, 'R');
    writeWordFile(bytes);

    ASSERT_TRUE(CarregaLista());
    ASSERT_EQ(TotalPerguntas, int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(Perguntas.Palavra[i + 1], cases[i].expectedWord);
        // The reserved byte ('R') belongs to neither field.
        EXPECT_EQ(Perguntas.Dica[i + 1], cases[i].expectedClue);
    }
}

TEST_F(WordListTest, MissingFileIsCreatedEmpty)
{
    const QString path = programFile(game::ArquivoPerguntas);
    ASSERT_FALSE(QFileInfo::exists(path));
    TotalPerguntas = 7;

    ASSERT_TRUE(CarregaLista());

    EXPECT_EQ(TotalPerguntas, 0);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(WordListTest, FailsWhenTheFileCanNeitherBeReadNorCreated)
{
    services::PastaApp = folder.path() + QStringLiteral("/no such folder");
    EXPECT_FALSE(CarregaLista());
    EXPECT_FALSE(QFileInfo::exists(services::PastaApp));
}

TEST_F(WordListTest, ReadsAReadOnlyFile)
{
    writeWordFile(records(2));
    const QString path = programFile(game::ArquivoPerguntas);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    ASSERT_TRUE(CarregaLista());
    EXPECT_EQ(TotalPerguntas, 2);
    EXPECT_EQ(Perguntas.Palavra[2], QStringLiteral("W2"));
}

} // namespace
} // namespace game_test
