// Checks of the word list: the packed file "Perguntas.tes" that the game
// reads must hold its 3000 records, and data/perguntas.txt must pass
// tools/wordfile/check_entries.py, the one place of the rules its words and
// clues keep.  That checker is also run on small lists of our own, to show
// that each rule refuses what it is meant to.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kRecordSize = 76;
constexpr int kRecordCount = 3000;

const QString kWordFile = QStringLiteral(GAME_DIR "/Perguntas.tes");
const QString kWordList = QStringLiteral(SOURCE_DIR "/data/perguntas.txt");
const QString kChecker = QStringLiteral(SOURCE_DIR "/tools/wordfile/check_entries.py");

struct Check {
    int exitCode = -1;
    QString output;
};

Check runChecker(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("python3"), QStringList{kChecker} + arguments);
    if (!process.waitForFinished(120000))
        return {-1, QStringLiteral("python3 did not start or finish: ") + process.errorString()};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

TEST(WordFile, Holds3000RecordsOf76BytesWithABlankReservedByte)
{
    QFile file(kWordFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly))
        << "cannot read " << kWordFile.toStdString() << " (built by the target game_word_file)";
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), qsizetype(kRecordCount) * kRecordSize)
        << "the file holds " << bytes.size() / kRecordSize << " whole records and "
        << bytes.size() % kRecordSize << " bytes more; the game needs " << kRecordCount
        << " entries, and reads no more";
    for (qsizetype at = kRecordSize - 1; at < bytes.size(); at += kRecordSize)
        ASSERT_EQ(bytes.at(at), ' ') << "record " << at / kRecordSize + 1 << " has no blank reserved byte";
}

TEST(WordFile, ListPassesTheEntryChecks)
{
    const Check check = runChecker({QStringLiteral("--full"), kWordList});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
}

// Each list is checked on its own; "" means it must pass.
TEST(CheckEntries, RefusesWhatEachRuleIsFor)
{
    struct Case {
        const char *list;
        const char *problem;
    };
    const Case cases[] = {
        // The clue must not give its answer away, nor its root (less the
        // last two letters) for answers of 6 letters or more; answers under
        // 5 letters count only at the start of a clue word.
        {"CAFÉ|Bebida de café torrado", "holds \"CAFE\""},
        {"CAFÉ|Bebida quente de grãos torrados", ""},
        {"AÇÚCAR|Doce como o acucar", "holds \"ACUCAR\""},
        {"FAZER|Refazer é fazê-lo de novo", "holds \"FAZER\""},
        {"CANTAR|O que faz um cantor", "holds \"CANT\""},
        {"SENTAR|Ocupar um assento", ""},
        {"RIO|Curso de água no território", ""},
        {"RIO|Rios correm para o mar", "holds \"RIO\""},
        {"ANO|Tempo de vida de um humano", ""},
        // A one-word clue that is another answer: each would give the other away.
        {"MEDO|Pavor\nPAVOR|Medo intenso, terror", "clue \"Pavor\" is only the answer PAVOR"},
        {"MEDO|Pavor!\nSUSTO|Medo repentino", ""},
        // Current spelling, for words and for the words of clues alike.
        {"IDEIA|Pensamento que surge na mente", ""},
        {"IDÉIA|Pensamento que surge na mente", "\"idéia\" is neither in the dictionary"},
        {"PINGUIM|Ave que não voa e mergulha no gelo", ""},
        {"VOO|Viagem de avião", ""},
        {"CASA|Lugar onde se mora; lar doce lahr", "lahr neither in the dictionary"},
        {"PERU|Ave que faz glu-glu", ""}, // glu is a listed exception
        // A hyphenated word is looked up whole, not only part by part:
        // compounds that keep their hyphens pass, old hyphenations do not.
        {"SOMBRINHA|Guarda-chuva pequeno; abre-se na garoa", ""},
        {"AMENDOIM|Grão da paçoca e do pé-de-moleque", "pé-de-moleque neither in the dictionary"},
        {"PATO|Ave que faz quá-quá", ""}, // quá-quá is a listed exception, whole
        // The shape of entries and of the whole list.
        {"CASA|Lar\nCASA|Moradia", "also at"},
        {"PÃO-DE-LÓ|Bolo fofo", "a word has capital letters only"},
        {"MAR|" "Água salgada que cobre a maior parte do planeta e banha as praias", "characters, 60 fit"},
        {"MAR|Onda ☺", "no Windows-1252 byte"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    for (const Case &c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(c.list) + '\n');
        file.close();

        const Check check = runChecker({path});
        if (*c.problem == '\0') {
            EXPECT_EQ(check.exitCode, 0) << c.list << "\n  said: " << check.output.toStdString();
        } else {
            EXPECT_EQ(check.exitCode, 1) << c.list << "\n  said: " << check.output.toStdString();
            EXPECT_TRUE(check.output.contains(QString::fromUtf8(c.problem)))
                << c.list << "\n  wanted: " << c.problem << "\n  said: " << check.output.toStdString();
        }
    }
}

TEST(CheckEntries, WantsTheWholeListToHold3000EntriesOfUsefulLengths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("CASA|Lugar onde se mora\nSOL|Estrela do dia\n");
    file.close();

    const Check check = runChecker({QStringLiteral("--full"), path});
    EXPECT_EQ(check.exitCode, 1);
    for (const char *problem : {"2 entries; the whole list holds exactly 3000", "words of 5 letters or more; at least",
                                "words of 10 letters or more; at least"})
        EXPECT_TRUE(check.output.contains(QString::fromUtf8(problem)))
            << "wanted: " << problem << "\n  said: " << check.output.toStdString();
    EXPECT_EQ(runChecker({path}).exitCode, 0) << "a draft need not be the whole list";
}

} // namespace
