// The packer tools/wordfile/pack_words, run on small lists of our own.
#ifdef PACK_WORDS

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary directory in m_dir that holds both the list the packer reads
// and the file it writes, so filesLeft can show whether anything else was left behind.
class PackWords : public ::testing::Test {
protected:
    // exitCode stays -1 unless the packer ended normally; errors is its standard error read as
    // UTF-8.
    struct Run {
        int exitCode = -1;
        QString errors;
    };

    // Overwrites list.txt with the given bytes, then runs the packer on the list and output paths
    // and waits up to 30 seconds.
    Run pack(const QByteArray &list)
    {
        QFile file(listPath());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(list);
        file.close();

        QProcess process;
        process.start(QStringLiteral(PACK_WORDS), {listPath(), outputPath()});
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

    QByteArray output() const
    {
        QFile file(outputPath());
        // "(missing)" never equals an expected output or "old", so a missing file fails the
        // comparison with a readable value.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    QString listPath() const { return m_dir.filePath("list.txt"); }
    QString outputPath() const { return m_dir.filePath("out.tes"); }
    QStringList filesLeft() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_dir;
};

// One expected record of 76 bytes: the word blank-padded to 15, the clue to 60, then one reserved
// blank; leftJustified does not cut longer input, so an overlong field makes a longer record.
QByteArray record(const QByteArray &word, const QByteArray &clue)
{
    return word.leftJustified(15, ' ') + clue.leftJustified(60, ' ') + ' ';
}

TEST_F(PackWords, WritesBlankFilledWindows1252Records)
{
    // A 15-letter word of Ç is 30 bytes in UTF-8 but 15 in Windows-1252; 56 x plus "€ “”" is 60
    // bytes once each of those characters becomes one byte.
    const QByteArray list =
        "\xEF\xBB\xBF# comment after a byte order mark\r\n"
        "\r\n"
        "  CAFÉ |  Bebida quente de grãos torrados  \r\n"
        "   # indented comment\n"
        + QByteArray("Ç").repeated(15) + "|Quinze letras, trinta bytes em UTF-8 — cabe\n"
        "PREÇO|" + QByteArray(56, 'x') + "€ “”\n";
    const Run run = pack(list);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const QByteArray expected =
        record("CAF\xC9", "Bebida quente de gr\xE3os torrados")
        + record(QByteArray(15, '\xC7'), "Quinze letras, trinta bytes em UTF-8 \x97 cabe")
        + record("PRE\xC7O", QByteArray(56, 'x') + "\x80 \x93\x94");
    EXPECT_EQ(output(), expected);
    // Only the list and the output may remain, so the packer must leave no other file beside them.
    EXPECT_EQ(filesLeft(), QStringList({"list.txt", "out.tes"}));
}

TEST_F(PackWords, RejectsABadLineNamingItAndKeepsTheOldFile)
{
    struct Case {
        QByteArray line;
        const char *message;
    };
    const Case cases[] = {
        {"SEM BARRA ALGUMA", "no '|'"},
        {"UMA|DUAS|TRES", "more than one '|'"},
        {"   |Dica sem palavra", "empty word"},
        {"PALAVRA|   ", "empty clue"},
        {"ABCDEFGHIJKLMNOP|Dezesseis letras", "16 bytes long, at most 15"},
        {QByteArray("Ç").repeated(16) + "|Dezesseis cedilhas", "16 bytes long, at most 15"},
        {"PALAVRA|" + QByteArray(61, 'y'), "61 bytes long, at most 60"},
        {"ŁÓDŹ|Cidade polonesa", "(U+0141), which has no Windows-1252 byte"},
        {"RISO|Cara feliz \xF0\x9F\x98\x80", "(U+1F600), which has no Windows-1252 byte"},
        {"TAB|Dica com\ttabulação", "U+0009, a control character"},
        {"BYTE|Meio caractere \xC3(", "not valid UTF-8"},
    };
    for (const Case &c : cases) {
        // Writing "old" before each run lets the test see that a rejected list leaves the earlier
        // output untouched.
        QFile old(outputPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        const Run run = pack("# list\nBOM|Palavra boa\n" + c.line + "\nFIM|Outra boa\n");
        EXPECT_NE(run.exitCode, 0) << c.line.toStdString();
        EXPECT_TRUE(run.errors.contains("list.txt:3: ") && run.errors.contains(QString::fromUtf8(c.message)))
            << c.line.toStdString() << "\n  said: " << run.errors.toStdString();
        EXPECT_EQ(output(), "old") << c.line.toStdString();
        EXPECT_EQ(filesLeft(), QStringList({"list.txt", "out.tes"}));
    }
}

} // namespace

#endif
